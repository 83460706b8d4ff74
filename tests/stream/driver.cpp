/*
 * Turns each Action into the input a desktop would deliver to a real TForm1. Perform clamps the
 * action's numbers, finds its point through Where, PlacePoint and SpotRect, and passes it to a
 * helper; button and pointer events all funnel through Mouse, keys through SendKey or Type. The
 * helpers share pointer_, kept relative to Image1 and so negative to its left or above it, and
 * held_, which has to be updated before an event is sent. Tell runs before the matching input, so
 * an observer can predict the result before the window changes; resizing, waiting and closing are
 * not told.
 */
#include "driver.h"

#include <QAccessible>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "mouse_driver.h"
#include "unit1_testing.h"

namespace stream {

namespace {

// Bits combine, so kShift | kCtrl gives both Qt flags, and 0 gives an empty set.
Qt::KeyboardModifiers ToQt(std::uint8_t m) {
  Qt::KeyboardModifiers q;
  if (m & kShift) q |= Qt::ShiftModifier;
  if (m & kCtrl) q |= Qt::ControlModifier;
  if (m & kAlt) q |= Qt::AltModifier;
  if (m & kMeta) q |= Qt::MetaModifier;
  return q;
}

Qt::MouseButton ToQt(TMouseButton b) {
  switch (b) {
    case mbLeft: return Qt::LeftButton;
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    case mbExtra1: return Qt::BackButton;
    case mbExtra2: return Qt::ForwardButton;
  }
  // Reached only by a value outside the enumerators, which then counts as the left button.
  return Qt::LeftButton;
}

// Delivers what is already posted, then lets the event loop handle window-system events and
// expired timers, so the next action meets a settled window.
void Flush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// How far from the keyboard input interval's end a typed letter is kept.
constexpr qint64 kTypingMarginMs = 100;

}  // namespace

Driver::Driver() {
  clock_.start();
  // Has to come before the form is built, so that the new form starts from the reset state and not
  // from what an earlier Driver left behind.
  ResetDrawingStateForTests();
  form_ = std::make_unique<TForm1>();
  for (TTrackBar* bar : {form_->TrackBar1, form_->TrackBar2}) bar->SetRepeatDelays(20, 2);
  for (TColorListBox* list : {form_->ColorListBox1, form_->ColorListBox2}) list->SetRepeatDelays(20, 2);
  form_->show();
  // Mouse and wheel events go through the native window, so no input may be sent before it is
  // exposed.
  if (!QTest::qWaitForWindowExposed(form_.get())) qFatal("the window was never exposed");
  // Parked beside the picture, over no control: Qt drops a move to where the
  // pointer already is, so where the last window left it must not matter.
  MoveTo({-100, -10});
  Flush();
}

// The form is destroyed before the flush, so events posted by its destruction are handled here and
// do not leak into the next Driver.
Driver::~Driver() {
  form_.reset();
  Flush();
}

// Goes by way of the form because mapTo and mapFrom need an ancestor, and the form is the one that
// w and Image1 share. With w at (200, 50) and Image1 at (150, 20), local (5, 5) becomes (205, 55)
// in the window and (55, 35) in the picture.
QPoint Driver::ToPicture(const QWidget* w, QPoint local) const {
  return form_->Image1->mapFrom(form_.get(), w->mapTo(form_.get(), local));
}

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint local,
               Qt::KeyboardModifiers modifiers, bool quick) {
  std::uint64_t ms = 1;
  if (type == QEvent::MouseButtonPress && !quick) {
    // With an interval of 400 ms the clock moves 500 ms, so this press cannot pair with the one
    // before it into a double click. Moves and releases do not need the gap.
    ms = std::uint64_t(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 100;
  }
  SendMouseEvent(target, type, button, held, local, modifiers, ms);
}

// held_ must already show the state after the event, since both the observer and Qt get it as it
// stands. pointer_ changes last, so an observer that asks for Pointer() still sees the old
// position.
void Driver::Mouse(QEvent::Type type, Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers, bool quick) {
  Input in;
  in.type = type;
  in.button = b;
  in.held = held_;
  // Picture to window coordinates; this counts on Image1 being a direct child of the form.
  in.at = picturePos + form_->Image1->pos();
  in.modifiers = ToQt(modifiers);
  Tell(in);
  // Image1 is the target even for clicks on other controls: it only sets the origin of the
  // coordinates, and Qt picks the receiver from the position.
  SendMouse(form_->Image1, type, b, held_, picturePos, ToQt(modifiers), quick);
  pointer_ = picturePos;
}

void Driver::MoveTo(QPoint p, std::uint8_t modifiers) { Mouse(QEvent::MouseMove, Qt::NoButton, p, modifiers); }

void Driver::Press(Qt::MouseButton b, QPoint p, std::uint8_t modifiers, bool quick) {
  if (held_ & b) Release(b, p, modifiers);
  held_ |= b;
  Mouse(QEvent::MouseButtonPress, b, p, modifiers, quick);
}

void Driver::Release(Qt::MouseButton b, QPoint p, std::uint8_t modifiers) {
  // Cleared before sending, because `held` means the buttons down after the event. A release of a
  // button that is not held is still sent.
  held_ &= ~b;
  Mouse(QEvent::MouseButtonRelease, b, p, modifiers);
}

// The point is worked out once, so the move, press and release share it. The press is never quick,
// so two clicks in a row on one control stay two single clicks.
void Driver::ClickOn(QWidget* w, QPoint local) {
  const QPoint p = ToPicture(w, local);
  MoveTo(p);
  Press(Qt::LeftButton, p, 0, false);
  Release(Qt::LeftButton, p, 0);
}

// Leaves lastTyped_ alone, so keys sent here do not count when Type decides whether a letter
// continues a search.
void Driver::SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Input in;
  in.what = Input::Key;
  in.key = key;
  in.modifiers = modifiers;
  in.target = target;
  Tell(in);
  QTest::keyClick(target, key, modifiers);
}

// Sends one event per notch: -3 gives three events of -120 each, 120 being Qt's angle delta for
// one notch, and 0 sends nothing. Delivery is synchronous, so callers can read the scroll bar's
// value straight afterwards.
void Driver::Wheel(int notches) {
  QWindow* window = form_->windowHandle();
  const QPoint at = pointer_ + form_->Image1->pos();
  for (int i = 0; i < std::abs(notches); ++i) {
    const int notch = notches > 0 ? 1 : -1;
    Input in;
    in.what = Input::Wheel;
    in.held = held_;
    in.at = at;
    in.notch = notch;
    Tell(in);
    QWheelEvent e(at, window->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * notch), held_, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // Takes its time from the input clock, moved by 1 ms per notch, so timestamps keep rising from
    // one notch to the next.
    e.setTimestamp(ulong(AdvanceInputClock(1)));
    QCoreApplication::sendEvent(window, &e);
  }
}

void Driver::HoldGroove(TTrackBar* bar, int value, int ms) {
  const QStyleOptionSlider o = SliderOption(*bar, bar->sliderPosition());
  const QRect groove = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, bar);
  // If the value is the slider's present one, the press lands on the thumb instead of the bare
  // groove.
  HoldLeft(ToPicture(bar, {bar->ThumbCentre(value), groove.center().y()}), ms);
}

void Driver::HoldLeft(QPoint p, int ms) {
  MoveTo(p);
  Press(Qt::LeftButton, p, 0, false);
  // qWait keeps the event loop running, which the repeat timers need to fire; a plain sleep would
  // hold them back.
  QTest::qWait(ms);
  Release(Qt::LeftButton, p, 0);
}

void Driver::ClickStrip(TColorListBox* list) {
  MoveTo(ToPicture(list->viewport(), list->viewport()->rect().center()));
  const QScrollBar* bar = list->verticalScrollBar();
  // The loop ends at the bottom, after kColorEntries notches, or when a notch leaves the value
  // unchanged, as when the wheel does not reach the list.
  for (int guard = 0; bar->value() < bar->maximum() && guard < kColorEntries; ++guard) {
    const int top = bar->value();
    Wheel(-1);
    if (bar->value() == top) break;
  }
  // Measured only after scrolling, since the strip's place depends on the scroll position.
  const QRect strip = StripBelowTheLastRow(*list);
  const QRect rows = list->viewport()->rect();
  // bottom() is the last pixel line inside the rectangle, so the fallback click still falls within
  // the viewport.
  ClickOn(list->viewport(), strip.isEmpty() ? QPoint(rows.center().x(), rows.bottom()) : strip.center());
}

void Driver::HoldBar(TColorListBox* list, int top, int ms) {
  const QScrollBar* bar = list->verticalScrollBar();
  // A row that cannot reach the top is held at the nearest value that can: with a maximum of 8,
  // row 12 uses 8.
  const int at = std::clamp(top, bar->minimum(), bar->maximum());
  HoldLeft(ToPicture(bar, ScrollBarPart(*bar, at, QStyle::SC_ScrollBarSlider).center()), ms);
}

void Driver::Read(Control control, ReaderAction action, int argument) {
  TForm1& f = *form_;
  // The order has to match the Control enumerators, because the enum value is the index; the
  // assertion below checks only the count.
  QWidget* const controls[] = {f.Ciara, f.obdlznik,      f.elipsa,        f.pero,      f.zmaz,
                               f.guma,  f.ColorListBox1, f.ColorListBox2, f.TrackBar1, f.TrackBar2};
  static_assert(std::size(controls) == kControls);
  QWidget* target = controls[std::clamp(int(control), 0, kControls - 1)];
  Input in;
  in.what = Input::Reader;
  in.target = target;
  in.action = action;
  in.value = argument;
  Tell(in);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
  if (!a) qFatal("%s has no accessibility interface", qPrintable(target->objectName()));
  // Stops the run when the object is null or does not offer the action, so a missing action cannot
  // pass for one that had no effect.
  auto act = [](QAccessibleInterface* on, const QString& name) {
    QAccessibleActionInterface* actions = on ? on->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(name)) qFatal("no %s action offered", qPrintable(name));
    actions->doAction(name);
  };
  switch (action) {
    case ReaderAction::Press: act(a, QAccessibleActionInterface::pressAction()); break;
    case ReaderAction::Toggle: act(a, QAccessibleActionInterface::toggleAction()); break;
    case ReaderAction::Focus: act(a, QAccessibleActionInterface::setFocusAction()); break;
    // The argument is not clamped here; an entry without a child object ends in the fatal message
    // above.
    case ReaderAction::Pick: act(a->child(argument), QAccessibleActionInterface::toggleAction()); break;
    case ReaderAction::Value:
      if (!a->valueInterface()) qFatal("%s has no value", qPrintable(target->objectName()));
      a->valueInterface()->setCurrentValue(argument);
      break;
  }
}

// Timing is kept per target, so letters typed to one control do not continue a search in another.
void Driver::Type(QWidget* target, std::string_view letters) {
  const qint64 interval = QApplication::keyboardInputInterval();
  for (const char letter : letters) {
    qint64 now = clock_.elapsed();
    const auto last = lastTyped_.find(target);
    bool continues = false;
    if (last != lastTyped_.end()) {
      if (std::abs(now - last->second - interval) <= kTypingMarginMs) {
        // Moves a doubtful letter clearly past the interval. With an interval of 400, the last
        // letter at 1000 and now 1350, the distance to the end is 50, so it waits 151 ms; the
        // letter then comes at least 501 ms after the last and starts a new search. At 1200 it
        // would go at once and continue.
        QTest::qWait(int(last->second + interval + kTypingMarginMs + 1 - now));
        now = clock_.elapsed();
      }
      continues = now - last->second < interval;
    }
    Input in;
    in.what = Input::Key;
    in.key = QChar(letter).toUpper().unicode();  // Qt's letter and digit keys are their upper-case codes
    in.text = QString(QChar(letter));
    in.continues = continues;
    in.target = target;
    Tell(in);
    QTest::keyClick(target, letter);
    // Stores the time read before the key was sent, the same reading that `continues` was decided
    // on.
    lastTyped_[target] = now;
  }
}

void Driver::WheelIntoView(TColorListBox* list, int row) {
  // A row already partly visible needs no wheel, and the pointer is left where it was.
  if (!ShownPartOfRow(*list, row).isEmpty()) return;
  MoveTo(ToPicture(list->viewport(), list->viewport()->rect().center()));
  const QScrollBar* bar = list->verticalScrollBar();
  for (int guard = 0; ShownPartOfRow(*list, row).isEmpty() && guard < kColorEntries; ++guard) {
    const int top = bar->value();
    // The scroll value is taken as the number of the top row. With row 5 on top, row 2 turns the
    // wheel up (+1) and row 12 turns it down (-1).
    Wheel(row < top ? 1 : -1);
    if (bar->value() == top) return;
  }
}

void Driver::PickColor(TColorListBox* list, int index, Via via) {
  if (via == Via::Mouse) {
    WheelIntoView(list, index);
    const QRect shown = ShownPartOfRow(*list, index);
    // If wheeling could not bring the row into view, the click goes to where the row would lie,
    // even outside the viewport.
    ClickOn(list->viewport(), shown.isEmpty() ? list->visualItemRect(list->item(index)).center() : shown.center());
    return;
  }
  // At most one key per entry; a key that changes nothing ends the walk.
  for (int guard = 0; guard <= kColorEntries; ++guard) {
    const int at = list->ItemIndex();
    if (at == index) return;
    // The first and last entries take a single key; others are walked to one by one. From 3 to 7
    // takes four Down keys, and with nothing selected (a negative index) the walk starts with
    // Down.
    const Qt::Key key = index == 0                   ? Qt::Key_Home
                        : index == kColorEntries - 1 ? Qt::Key_End
                        : at >= 0 && at > index      ? Qt::Key_Up
                                                     : Qt::Key_Down;
    SendKey(list, key);
    if (list->ItemIndex() == at) return;
  }
}

void Driver::MoveSlider(TTrackBar* bar, int value, SliderVia via) {
  switch (via) {
    case SliderVia::Keys:
      for (int guard = 0; bar->Position() != value && guard <= kSliderMax; ++guard) {
        const int at = bar->Position();
        SendKey(bar, at < value ? Qt::Key_Right : Qt::Key_Left);
        // A key that leaves the position unchanged ends the walk, for instance when the slider
        // does not accept it.
        if (bar->Position() == at) return;
      }
      return;
    case SliderVia::Drag: {
      // What dragging the thumb does: pressed, moved by the user to the
      // value, let go.
      Input in;
      in.what = Input::ThumbDrag;
      in.target = bar;
      in.value = value;
      Tell(in);
      // The order matters: while the slider is down, Qt treats the new position as a user's move,
      // and letting go commits it if the value does not track the thumb. No mouse event is sent,
      // so pointer_ and held_ stay as they are.
      bar->setSliderDown(true);
      bar->setSliderPosition(value);
      bar->setSliderDown(false);
      return;
    }
    case SliderVia::Click: {
      const QStyleOptionSlider o = SliderOption(*bar, bar->sliderPosition());
      const QRect groove = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, bar);
      const QRect handle = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, bar);
      const int y = handle.center().y();
      // Aims near the groove's end on the value's side, with max and min keeping the point off the
      // thumb. With a groove from 0 to 199 and a handle from 50 to 60, a larger value clicks at
      // 198 and a smaller one at 1.
      const int x = value > bar->Position()   ? std::max(handle.right() + 2, groove.right() - 1)
                    : value < bar->Position() ? std::min(handle.left() - 2, groove.left() + 1)
                                              : handle.center().x();
      ClickOn(bar, {x, y});
      return;
    }
  }
}

// Pieces are indexed by the enum value, so the table must keep the enumerators' order. A part that
// the piece does not have falls through to the whole piece's geometry.
QRect Driver::SpotRect(const Spot& s) const {
  TForm1& f = *form_;
  QWidget* const pieces[] = {f.Image1,   f.zmaz,   f.ColorListBox1, f.TrackBar1, f.guma,          f.TrackBar2, f.pero,
                             f.obdlznik, f.elipsa, f.Label1,        f.Label2,    f.ColorListBox2, f.Label3,    f.Ciara};
  static_assert(std::size(pieces) == kPieces);
  QWidget* w = pieces[std::clamp(int(s.piece), 0, kPieces - 1)];
  auto inWindow = [&](const QWidget* of, QRect r) { return r.translated(of->mapTo(&f, QPoint(0, 0))); };
  if (auto* list = qobject_cast<TColorListBox*>(w)) {
    const QScrollBar* bar = list->verticalScrollBar();
    auto barPart = [&](QStyle::SubControl part) { return inWindow(bar, ScrollBarPart(*bar, bar->value(), part)); };
    switch (s.part) {
      case Part::Rows: return inWindow(list->viewport(), list->viewport()->rect());
      case Part::Row:
        // Empty when the row is scrolled out of sight; PlacePoint handles that case.
        return inWindow(list->viewport(), ShownPartOfRow(*list, std::clamp(s.index, 0, kColorEntries - 1)));
      case Part::Bar: return inWindow(bar, bar->rect());
      case Part::SubLine: return barPart(QStyle::SC_ScrollBarSubLine);
      case Part::AddLine: return barPart(QStyle::SC_ScrollBarAddLine);
      case Part::SubPage: return barPart(QStyle::SC_ScrollBarSubPage);
      case Part::AddPage: return barPart(QStyle::SC_ScrollBarAddPage);
      case Part::Handle: return barPart(QStyle::SC_ScrollBarSlider);
      default: break;
    }
  }
  if (auto* slider = qobject_cast<TTrackBar*>(w); slider && s.part == Part::Thumb) {
    // For a thumb the index is a slider value: the rectangle is where the thumb would stand at
    // that value, not where it is now.
    const QStyleOptionSlider o = SliderOption(*slider, std::clamp(s.index, kSliderMin, kSliderMax));
    return inWindow(slider, slider->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, slider));
  }
  return w->geometry();
}

// With `over`, the point is the middle of the overlap of both spots; if nothing is left, it is the
// middle of the whole first piece. A rectangle at (100, 40) of 50 by 20 has its centre at (124,
// 49), which with Image1 at (150, 20) gives (-26, 29).
QPoint Driver::PlacePoint(const Place& p) const {
  QRect r = SpotRect(p.spot);
  if (p.over) r &= SpotRect(*p.over);
  if (r.isEmpty()) r = SpotRect({p.spot.piece, Part::Whole, 0});
  return r.center() - form_->Image1->pos();
}

// `here` wins over a place, and a place over the plain coordinates.
QPoint Driver::Where(const Action& a) const {
  return a.here ? pointer_ : a.place ? PlacePoint(*a.place) : QPoint(a.x, a.y);
}

void Driver::Perform(const Action& a) {
  if (closed_) return;
  TForm1& f = *form_;
  switch (a.kind) {
    case Kind::Press: Press(ToQt(a.button), Where(a), a.modifiers, a.quick); break;
    case Kind::Release: Release(ToQt(a.button), Where(a), a.modifiers); break;
    case Kind::Move: MoveTo(Where(a), a.modifiers); break;
    case Kind::MoveBy:
      MoveTo({std::clamp(pointer_.x() + a.x, kMinCoordinate, kMaxCoordinate),
              std::clamp(pointer_.y() + a.y, kMinCoordinate, kMaxCoordinate)});
      break;
    case Kind::Tool: {
      TSpeedButton* const buttons[] = {f.Ciara, f.obdlznik, f.elipsa, f.pero};
      // An index out of range takes the nearest button; the upper bound 3 has to follow the
      // table's size.
      TSpeedButton* b = buttons[std::clamp(a.index, 0, 3)];
      ClickOn(b, b->rect().center());
      break;
    }
    case Kind::PenColor:
    case Kind::FillColor:
      PickColor(a.kind == Kind::PenColor ? f.ColorListBox1 : f.ColorListBox2, std::clamp(a.index, 0, kColorEntries - 1),
                static_cast<Via>(a.via));
      break;
    case Kind::Slider:
      MoveSlider(a.bar == Bar::Pen ? f.TrackBar1 : f.TrackBar2, std::clamp(a.index, kSliderMin, kSliderMax),
                 static_cast<SliderVia>(a.via));
      break;
    case Kind::Eraser:
    case Kind::Clear: {
      TButton* b = a.kind == Kind::Eraser ? f.guma : f.zmaz;
      if (static_cast<Via>(a.via) == Via::Keys) {
        SendKey(b, Qt::Key_Space);
      } else {
        ClickOn(b, b->rect().center());
      }
      break;
    }
    case Kind::Resize:
      // Each side is clamped on its own, so an extreme request still gives a window within the
      // limits.
      f.resize(std::clamp(a.x, kMinWindowSide, kMaxWindowSide), std::clamp(a.y, kMinWindowSide, kMaxWindowSide));
      break;
    case Kind::LoseCapture: {
      Input in;
      in.what = Input::CaptureLost;
      Tell(in);
      // With held_ empty, a later press of the same button is not preceded by a release.
      held_ = Qt::NoButton;
      break;
    }
    case Kind::Key: {
      // The last two entries are the same Qt key; only the keypad modifier added below tells them
      // apart.
      static constexpr Qt::Key kKeys[] = {
          Qt::Key_Up,       Qt::Key_Down,  Qt::Key_Left, Qt::Key_Right,   Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp,
          Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Enter};
      static_assert(std::size(kKeys) == kKeyNames);
      const int key = std::clamp(a.index, 0, kKeyNames - 1);
      // The keypad's keys come with the keypad's modifier.
      const Qt::KeyboardModifiers keypad =
          key == int(KeyName::KeypadEnter) ? Qt::KeypadModifier : Qt::KeyboardModifiers();
      QWidget* focus = QApplication::focusWidget();
      SendKey(focus ? focus : &f, kKeys[key], ToQt(a.modifiers) | keypad);
      break;
    }
    case Kind::Wheel: Wheel(std::clamp(a.index, -kMaxNotches, kMaxNotches)); break;
    case Kind::Hold:
      HoldGroove(a.bar == Bar::Pen ? f.TrackBar1 : f.TrackBar2, std::clamp(a.index, kSliderMin, kSliderMax),
                 std::clamp(a.ms, 0, kMaxHoldMs));
      break;
    case Kind::Type: {
      const std::string_view name =
          graphics::NamedColors()[std::size_t(std::clamp(a.index, 0, kColorEntries - 1))].name;
      QWidget* focus = QApplication::focusWidget();
      // At least one letter is typed and at most the whole name: 0 types the first letter, 3 the
      // first three.
      Type(focus ? focus : &f, name.substr(0, std::size_t(std::clamp(a.letters, 1, int(name.size())))));
      break;
    }
    case Kind::Wait: QTest::qWait(std::clamp(a.ms, 0, kMaxHoldMs)); break;
    case Kind::Strip: ClickStrip(a.list == ListName::Pen ? f.ColorListBox1 : f.ColorListBox2); break;
    case Kind::BarHold:
      HoldBar(a.list == ListName::Pen ? f.ColorListBox1 : f.ColorListBox2, std::clamp(a.index, 0, kColorEntries - 1),
              std::clamp(a.ms, 0, kMaxHoldMs));
      break;
    case Kind::Reader: Read(a.control, static_cast<ReaderAction>(a.via), a.index); break;
    case Kind::Close:
      f.close();
      // Makes later actions return at once; form_ keeps the closed form until the destructor.
      closed_ = true;
      break;
  }
  Flush();
}

}  // namespace stream
