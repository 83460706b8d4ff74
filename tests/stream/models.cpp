/*
 * Predicts what the window should do with each input and reports where the real window differs.
 * Observe must be told of an input before the window gets it: it works out the target control,
 * updates the model's state and queues the picture events, scrolls and slider values that should
 * follow. The window's signals then take those queues from the front, and a change that could not
 * be queued, such as a repeated step or a drag, is judged against the control's geometry. Check
 * runs after every action, compares the remaining state, clears queues and counters and hands back
 * the faults collected since the last time.
 */
#include "models.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "unit1_testing.h"

namespace stream {

namespace {

// Streams the arguments one after another into a stream of its own. A manipulator such as std::hex
// holds for the rest of that call, so a decimal number after it needs std::dec, but it does not
// carry over to the next call.
template <typename... Parts>
std::string Say(const Parts&... parts) {
  std::ostringstream o;
  (o << ... << parts);
  return o.str();
}

std::string Name(const QObject* o) { return o ? o->objectName().toStdString() : "the window"; }

// Viewports and scroll bars are children of their list, so geometry() would count from the list.
// Mapping the corner gives window coordinates, in which input positions are compared.
QRect InWindow(const QWidget* w, const QWidget& window) { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }

// The colour and the name of list entry `row`.
graphics::TColor EntryColor(int row) { return graphics::NamedColors()[std::size_t(row)].value; }
QString EntryName(int row) {
  // The name is a string_view, which need not end in a null character, so its length is passed
  // along.
  const std::string_view name = graphics::NamedColors()[std::size_t(row)].name;
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

Qt::MouseButton ToQt(TMouseButton b) {
  // Indexed by TMouseButton, so the order must follow that enum; the two extra buttons are Qt's
  // back and forward.
  static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                                 Qt::ForwardButton};
  return kButtons[b];
}

const char* ButtonName(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return "mbLeft";
    case Qt::RightButton: return "mbRight";
    case Qt::MiddleButton: return "mbMiddle";
    case Qt::BackButton: return "mbExtra1";
    case Qt::ForwardButton: return "mbExtra2";
    default: return "?";
  }
}

// One of the picture's events, as its handler's name and arguments.
std::string Describe(QEvent::Type type, Qt::MouseButton button, QPoint at) {
  switch (type) {
    case QEvent::MouseButtonPress: return Say("Image1MouseDown(", ButtonName(button), ", ", at.x(), ", ", at.y(), ")");
    case QEvent::MouseButtonRelease: return Say("Image1MouseUp(", ButtonName(button), ", ", at.x(), ", ", at.y(), ")");
    // Stands for moves, which carry no button.
    default: return Say("Image1MouseMove(", at.x(), ", ", at.y(), ")");
  }
}

const char* RezimName(TRezim r) {
  // Indexed by TRezim, so the names must stay in the enum's order.
  static const char* const kNames[] = {"reCiara", "reObdlznik", "reElipsa", "rePero"};
  return kNames[r];
}

// The looks of a tool button the model tells apart: up (raised), down (on),
// and down while the mouse's left button holds it with the pointer over it
// (on and pressed: a style may show that otherwise than on alone).
enum class ToolState { Up, Down, DownAndHeld };

// How the style draws a tool button in `state`, with the button's text,
// font, palette and hover, over its parent's background, at the button's
// device pixel ratio, as grab() makes its image.
QImage ToolLook(const TSpeedButton& b, ToolState state) {
  QStyleOptionToolButton o;
  // Takes over the button's present state, such as enabled and hover, along with its palette. The
  // tool state is added on top of that below.
  o.initFrom(&b);
  o.rect = b.rect();
  o.text = b.text();
  o.font = b.font();
  o.toolButtonStyle = Qt::ToolButtonTextOnly;
  o.subControls = QStyle::SC_ToolButton;
  o.iconSize = b.iconSize();
  if (state == ToolState::Up) o.state |= QStyle::State_Raised;
  if (state != ToolState::Up) o.state |= QStyle::State_On;
  if (state == ToolState::DownAndHeld) {
    o.state |= QStyle::State_Sunken;
    o.activeSubControls = QStyle::SC_ToolButton;
  }
  const qreal ratio = b.devicePixelRatioF();
  // The size is in device pixels: a 20 by 20 button at ratio 1.5 needs 30 by 30. With the ratio
  // set, painting goes on in the button's own coordinates. CheckToolLooks compares images pixel by
  // pixel, so a different size could never match.
  QImage image((QSizeF(b.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // A new QImage is uninitialised, and a style need not paint every pixel of the button, so the
  // background goes in first.
  image.fill(b.palette().color(QPalette::Window));
  QPainter painter(&image);
  // As a painter on the button itself starts.
  painter.setFont(b.font());
  painter.setPen(b.palette().color(b.foregroundRole()));
  b.style()->drawComplexControl(QStyle::CC_ToolButton, &o, &painter, &b);
  return image;
}

}  // namespace

// The stored colour is what the list stands for while highlighted is -1, that is, while no entry
// is highlighted.
Models::List::List(TColorListBox* l, graphics::TColor s, int h)
    : list(l), bar(l->verticalScrollBar()), stored(s), highlighted(h) {}

// The members start from the state the model expects of a new window: nothing highlighted in the
// first list, entry 0 in the second, sliders at 5 and 1, and Ciara down. A window that starts
// otherwise is reported by the first Check.
Models::Models(TForm1& form)
    : form_(form),
      lists_{{form.ColorListBox1, graphics::clNone, -1}, {form.ColorListBox2, graphics::clBlack, 0}},
      bars_{{form.TrackBar1, 5}, {form.TrackBar2, 1}},
      pushes_{Push(form.zmaz), Push(form.guma)},
      toolDown_(form.Ciara) {
  // Connected after the window's handlers: each runs on what the handler
  // left behind.
  QObject::connect(form.Image1, &TImage::OnMouseDown, &context_,
                   [this](QObject*, TMouseButton b, TShiftState, int x, int y) {
                     OnPictureEvent({QEvent::MouseButtonPress, ToQt(b), {x, y}});
                   });
  QObject::connect(form.Image1, &TImage::OnMouseMove, &context_, [this](QObject*, TShiftState, int x, int y) {
    OnPictureEvent({QEvent::MouseMove, Qt::NoButton, {x, y}});
  });
  QObject::connect(form.Image1, &TImage::OnMouseUp, &context_,
                   [this](QObject*, TMouseButton b, TShiftState, int x, int y) {
                     OnPictureEvent({QEvent::MouseButtonRelease, ToQt(b), {x, y}});
                   });
  // These handlers keep references to elements of lists_, bars_ and pushes_, so those elements
  // must stay where they are in memory for as long as the connections last.
  for (List& l : lists_) {
    const bool pen = l.list == form.ColorListBox1;
    QObject::connect(l.list, &TColorListBox::OnClick, &context_, [this, &l, pen](QObject*) {
      ++l.clicks;
      // By now the window's own handler has put the colour on the canvas, and Observe had already
      // set the model's, so the two can be compared at once.
      const graphics::TCanvas& c = form_.Image1->Canvas();
      const graphics::TColor set = pen ? c.Pen.Color : c.Brush.Color;
      const graphics::TColor want = pen ? drawing_.penColor : drawing_.brushColor;
      if (set != want)
        Fault(Say(Name(l.list), "'s click left the ", pen ? "pen" : "brush", " at ", std::hex, set, ", the model's ",
                  want));
    });
    // The scroll bar counts in rows, so its value is the number of the row on top.
    QObject::connect(l.bar, &QScrollBar::valueChanged, &context_, [this, &l](int top) { OnTopChange(l, top); });
  }
  for (Bar& b : bars_) {
    // Counts Qt's own signal beside OnChange. Check wants the two counts equal, so a new value
    // with no OnChange, or with two, is noticed.
    QObject::connect(b.bar, &QAbstractSlider::valueChanged, &context_, [&b](int) { ++b.valueChanges; });
    QObject::connect(b.bar, &TTrackBar::OnChange, &context_, [this, &b](QObject*) { OnBarChange(b); });
  }
  for (Push& p : pushes_) QObject::connect(p.button, &TButton::OnClick, &context_, [&p](QObject*) { ++p.clicks; });
}

// ---------------------------------------------------------------------------
// Where input goes.

QWidget* Models::Under(QPoint at) const {
  // Finds the topmost control at a window position, or null over the bare window.
  TForm1& f = form_;
  // Outside the window's client area (made small, say) there is no control.
  if (!f.rect().contains(at)) return nullptr;
  // In stored order; controls with windows of their own are stacked above
  // the rest whatever their order.
  QWidget* const stored[] = {f.Image1,   f.zmaz,   f.ColorListBox1, f.TrackBar1, f.guma,          f.TrackBar2, f.pero,
                             f.obdlznik, f.elipsa, f.Label1,        f.Label2,    f.ColorListBox2, f.Label3,    f.Ciara};
  auto windowed = [&](const QWidget* w) {
    return w == f.zmaz || w == f.guma || w == f.ColorListBox1 || w == f.ColorListBox2 || w == f.TrackBar1 ||
           w == f.TrackBar2;
  };
  // The first pass looks at controls with windows of their own, the second at the rest, both from
  // the last stored to the first. Where Label3 overlaps ColorListBox2 the list is found, although
  // the label is stored after it.
  for (const bool ownWindow : {true, false}) {
    for (auto it = std::rbegin(stored); it != std::rend(stored); ++it)
      if (windowed(*it) == ownWindow && (*it)->geometry().contains(at)) return *it;
  }
  return nullptr;
}

// Models see an input before the window does, so a drag's release is told
// before the move the desktop puts in front of it reaches the slider or the
// scroll bar: the drag ends once the release is through, by the next input
// or check.
void Models::EndDrags() {
  for (Bar& b : bars_) {
    if (!b.dragEnding) continue;
    b.dragging = b.dragEnding = false;
  }
  for (List& l : lists_) {
    if (!l.handleEnding) continue;
    l.barPart = QStyle::SC_None;
    l.handleEnding = false;
  }
}

// Drops every hold that depends on the left button, once it is known to be up without its release
// having come this way. A pending click on release goes too, since that release will not arrive.
void Models::LeftKnownUp() {
  for (List& l : lists_) {
    l.tracking = l.clickOnRelease = false;
    l.barPart = QStyle::SC_None;
    l.stepping = l.dragDue = l.handleEnding = false;
  }
  for (Bar& b : bars_) {
    b.pagingDirection = 0;
    b.dragging = b.dragEnding = false;
  }
  for (Push& p : pushes_) p.held = false;
  toolPressed_ = nullptr;
}

void Models::Observe(const Input& in) {
  // The previous input has been through the window by now, so a drag that ended with it can be
  // closed before this one is looked at.
  EndDrags();
  switch (in.what) {
    case Input::Mouse: {
      // The desktop moves the pointer to a press or release first; a move to
      // where the pointer is goes nowhere.
      if (in.at == last_ && in.type == QEvent::MouseMove) return;
      if (in.at != last_ && in.type != QEvent::MouseMove) {
        // The held set of a press already includes the new button, and that of a release no longer
        // has it. The move comes before either, so the button is taken out or put back. Releasing
        // the only button gives held none, yet the move in front of it still shows it down.
        const Qt::MouseButtons before =
            in.type == QEvent::MouseButtonPress ? in.held & ~in.button : in.held | in.button;
        Route(QEvent::MouseMove, Qt::NoButton, before, in.at);
      }
      Route(in.type, in.button, in.held, in.at);
      last_ = in.at;
      return;
    }
    case Input::Key:
      for (Push& p : pushes_)
        if (in.target == p.button && in.text.isEmpty()) PushKey(p, in.key, in.modifiers);
      for (List& l : lists_) {
        if (in.target != l.list) continue;
        // Empty text means a key such as an arrow or Home; otherwise the key typed a letter, which
        // searches the list.
        if (in.text.isEmpty()) {
          ListKey(l, in.key);
        } else {
          Typed(l, in.text.front(), in.continues);
        }
      }
      for (Bar& b : bars_) {
        if (in.target != b.bar) continue;
        // Tab and Shift+Tab move the focus on without reaching the slider;
        // every other key it takes, a typed letter too, ends its paging.
        const bool movesFocus = (in.key == Qt::Key_Tab || in.key == Qt::Key_Backtab) &&
                                !(in.modifiers & (Qt::ControlModifier | Qt::AltModifier));
        if (!movesFocus) b.pagingDirection = 0;
        if (!in.text.isEmpty()) continue;
        switch (in.key) {
          // BarTo keeps the result within 1 to 50 and expects nothing if the value stays the same,
          // so Right at 50 must cause no change.
          case Qt::Key_Right:
          case Qt::Key_Up: BarTo(b, b.value + 1); break;
          case Qt::Key_Left:
          case Qt::Key_Down: BarTo(b, b.value - 1); break;
          case Qt::Key_PageUp: BarTo(b, b.value + 2); break;
          case Qt::Key_PageDown: BarTo(b, b.value - 2); break;
          case Qt::Key_Home: BarTo(b, 1); break;
          case Qt::Key_End: BarTo(b, 50); break;
          default: break;
        }
      }
      return;
    case Input::Wheel:
      // A wheel event also carries the buttons held, so it can show that a button came up
      // unnoticed.
      ShowsHeld(in.held);
      for (Bar& b : bars_) {
        // The wheel goes by what is under the pointer, whatever control has the focus or the
        // mouse's press.
        if (Under(in.at) != b.bar) continue;
        b.pagingDirection = 0;
        BarTo(b, b.value + 2 * in.notch);
      }
      for (List& l : lists_) {
        if (Under(in.at) != l.list || PartAt(l, in.at) == ListPart::Frame) continue;
        // A positive notch scrolls towards the first row. One notch moves by the system's number
        // of lines but by no more than the rows in view: with 3 lines set and 2 whole rows, by 2.
        ScrollTo(l, l.top - in.notch * std::min(QApplication::wheelScrollLines(), WholeRows(l)));
        // Over the rows, while the left button holds the list, the row the
        // notch brings under the pointer.
        if (!l.tracking || !(in.held & Qt::LeftButton)) continue;
        // ScrollTo has already moved the model's top row, so this finds the row that lies under
        // the pointer after the scroll.
        const int row = RowAt(l, in.at);
        if (row >= 0) Pick(l, row);
      }
      return;
    case Input::ThumbDrag:
      for (Bar& b : bars_) {
        if (in.target != b.bar) continue;
        b.pagingDirection = 0;
        // The value is known beforehand here, so it is queued as an exact expectation, unlike a
        // drag made of mouse moves, which OnBarChange judges by the thumb's place.
        BarTo(b, in.value);
      }
      return;
    case Input::CaptureLost:
      // The window sees nothing: every hold goes on until an event shows it
      // the left button up.
      return;
    case Input::Reader: Read(in); return;
  }
}

void Models::PressOver(Qt::MouseButton button) {
  // erase() returns 0 for a button with no recorded press, so the left button's holds are dropped
  // just when a standing press is removed.
  if (presses_.erase(button) && button == Qt::LeftButton) LeftKnownUp();
}

void Models::ShowsHeld(Qt::MouseButtons held) {
  // Goes through the buttons one by one and ends the recorded press of each that the event shows
  // to be up.
  for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
    if (!(held & b)) PressOver(b);
}

void Models::Route(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  const bool press = type == QEvent::MouseButtonPress;
  const bool release = type == QEvent::MouseButtonRelease;
  // A button pressed again: its release went elsewhere.
  if (press) PressOver(button);
  // A release reports its own button as already up. It is added back here, or its press would be
  // forgotten before the release could be sent to the control that has it.
  ShowsHeld(release ? held | button : held);
  // Where the event goes: nowhere for buttons whose press the window never
  // got, else where the left press went while it stands, else under the
  // pointer.
  const bool goes = press || (release && presses_.count(button)) ||
                    (type == QEvent::MouseMove &&
                     (held == Qt::NoButton || std::any_of(presses_.begin(), presses_.end(),
                                                          [&](const auto& p) { return bool(held & p.first); })));
  // Looked up after the calls above, which may have removed a stale left press. Only the left
  // button captures: with just the right one held, events go to whatever is under the pointer.
  const auto left = presses_.find(Qt::LeftButton);
  const bool byCapture = left != presses_.end();
  QWidget* target = nullptr;
  if (goes) target = byCapture ? left->second : Under(at);
  if (press) {
    // Stored even when the target is null, so that moves and the release after a press on the bare
    // window still count as belonging to a known press.
    presses_[button] = target;
    // Remembers which part of the list took the press, because a drag stays with that part: one
    // begun on the scroll bar does not select rows when it strays over them.
    if (button == Qt::LeftButton)
      for (const List& l : lists_)
        if (target == l.list) capturePart_ = PartAt(l, at);
  }
  // Removed only after the target has been chosen, since the release still goes where the press
  // went.
  if (release) presses_.erase(button);

  const bool toPicture = goes && target == form_.Image1;
  if (toPicture) ToPicture(type, button, at - form_.Image1->pos());
  // Set after ToPicture, which needs the value left by the event before. It is updated before the
  // return below, so an event that goes nowhere breaks a run of picture events too.
  previousToPicture_ = toPicture;
  if (!goes) return;

  for (List& l : lists_)
    if (target == l.list) ToList(l, byCapture ? capturePart_ : PartAt(l, at), type, button, held, at);
  for (Bar& b : bars_)
    if (target == b.bar) ToBar(b, type, button, at - InWindow(b.bar, form_).topLeft());
  for (Push& p : pushes_)
    if (target == p.button) ToPush(p, type, button, at - p.button->pos());
  auto* tool = qobject_cast<TSpeedButton*>(target);
  if (tool && button == Qt::LeftButton) {
    if (type == QEvent::MouseButtonPress) toolPressed_ = tool;
    if (type == QEvent::MouseButtonRelease) {
      // While the press stands the target is the pressed button, even with the pointer elsewhere,
      // so its geometry decides whether the release makes a click.
      if (toolPressed_ == tool && tool->geometry().contains(at)) ToolClicked(tool);
      toolPressed_ = nullptr;
    }
  }
}

void Models::ToolClicked(TSpeedButton* tool) {
  // The four tool buttons exclude each other, so one pointer is enough to say which is down. A
  // tool that is none of the three compared below counts as reCiara.
  toolDown_ = tool;
  drawing_.rezim = tool == form_.pero       ? rePero
                   : tool == form_.obdlznik ? reObdlznik
                   : tool == form_.elipsa   ? reElipsa
                                            : reCiara;
  // A click ends the mouse's press on the button.
  if (toolPressed_ == tool) toolPressed_ = nullptr;
}

// Handles actions that reach a control without mouse or keyboard. They change the same state
// through the same helpers as a click or key would, so the expected events and clicks are counted
// alike.
void Models::Read(const Input& in) {
  if (auto* tool = qobject_cast<TSpeedButton*>(in.target)) ToolClicked(tool);
  for (Push& p : pushes_) {
    if (in.target == p.button && in.action == ReaderAction::Press) PushClicked(p);
    // The focus taken elsewhere leaves a held button.
    if (in.target != p.button && in.action == ReaderAction::Focus) p.held = false;
  }
  for (List& l : lists_) {
    if (in.target != l.list || in.action != ReaderAction::Pick) continue;
    // Reveal is called even if the row was already highlighted, in which case Pick does nothing
    // but the row may be out of sight.
    Pick(l, in.value);
    Reveal(l, in.value);
  }
  for (Bar& b : bars_) {
    if (in.target != b.bar || in.action != ReaderAction::Value) continue;
    // A value set from outside ends the paging, so a later change can no longer be explained as
    // one of its steps.
    b.pagingDirection = 0;
    BarTo(b, in.value);
  }
}

// ---------------------------------------------------------------------------
// The picture's events, predicted from where input goes, and the drawing
// state they make.

void Models::ToPicture(QEvent::Type type, Qt::MouseButton button, QPoint at) {
  // Handlers get positions limited to the signed 16-bit range, so x 40000 arrives as 32767.
  const QPoint p(std::clamp(at.x(), -32768, 32767), std::clamp(at.y(), -32768, 32767));
  // A move to the point the picture was last told of raises no event. The test uses the limited
  // position: two moves far beyond 32767 fall on the same point, and only the first is expected. A
  // press or release is due even without any movement.
  const bool repeat = type == QEvent::MouseMove && previousToPicture_ && p == pictureLast_;
  pictureLast_ = p;
  if (!repeat) pictureDue_.push_back({type, button, p});
}

void Models::OnPictureEvent(const PictureEvent& got) {
  const std::string what = Describe(got.type, got.button, got.at);
  if (pictureDue_.empty()) {
    Fault(Say(what, " came where the model expected nothing"));
    return;
  }
  const PictureEvent due = pictureDue_.front();
  pictureDue_.pop_front();
  if (!(got == due)) Fault(Say(what, " came where the model expected ", Describe(due.type, due.button, due.at)));
  // The model follows the event it predicted, not the one that came, so its state stays its own
  // and later checks still mean something. This happens as the event arrives, after the window's
  // handler has run.
  TakeIn(due);
}

void Models::TakeIn(const PictureEvent& e) {
  switch (e.type) {
    case QEvent::MouseButtonPress: PictureDown(e.at.x(), e.at.y()); break;
    case QEvent::MouseMove: PictureMove(e.at.x(), e.at.y()); break;
    // A release ends the drawing, whichever button was let go.
    default: drawing_.drawing = false; break;
  }
}

void Models::PictureDown(int x, int y) {
  drawing_.drawing = true;
  // Freehand drawing just puts the pen where the press is. It keeps no snapshot and leaves the
  // anchor as the last shape set it.
  if (drawing_.rezim == rePero) {
    drawing_.penPos = {x, y};
    return;
  }
  const graphics::TBitmap& picture = form_.Image1->Picture();
  // Copies the whole picture as it is when a shape begins. The pixel count is multiplied as
  // size_t, so a large picture does not overflow int.
  drawing_.snapshot.assign(picture.Bits(),
                           picture.Bits() + std::size_t(picture.Width()) * std::size_t(picture.Height()));
  drawing_.snapshotTaken = true;
  drawing_.x0 = x;
  drawing_.y0 = y;
}

void Models::PictureMove(int x, int y) {
  // Recorded for every move, before the check for drawing, so it holds the position from just
  // before the latest move.
  drawing_.penPosBefore = drawing_.penPos;
  if (!drawing_.drawing) return;
  if (drawing_.rezim == rePero) drawing_.penPos = {x, y};
  // Drawing the line leaves the pen at its anchor and not at the pointer. The other two shapes
  // leave the pen position alone.
  if (drawing_.rezim == reCiara) drawing_.penPos = {drawing_.x0, drawing_.y0};
}

// ---------------------------------------------------------------------------
// The colour lists. Their geometry (where the list lays out its rows, where
// the scroll bar and its parts lie) is the controls'; which row is on top is
// the model's.

Models::ListPart Models::PartAt(const List& l, QPoint at) const {
  if (InWindow(l.list->viewport(), form_).contains(at)) return ListPart::Rows;
  if (InWindow(l.bar, form_).contains(at)) return ListPart::Bar;
  // What is left is the list's border and corner, where a press or the wheel has no effect in the
  // model.
  return ListPart::Frame;
}

QRect Models::RowRect(const List& l, int top, int row) const {
  // visualItemRect() goes by how the list is scrolled right now, while the model may already be
  // ahead of it. Subtracting the place of row `top` cancels that. With rows 16 high and top 5, row
  // 7 gets y 32 wherever the list stands.
  const QRect topRow = l.list->visualItemRect(l.list->item(top));
  return l.list->visualItemRect(l.list->item(row)).translated(0, -topRow.top());
}

bool Models::ShownWhole(const List& l, int top, int row) const {
  // Rows are cut off at the right edge, never scrolled sideways: only their
  // height counts.
  const QRect r = RowRect(l, top, row);
  // QRect::bottom() is the last pixel row inside, hence the strict comparison: in a view 64 high a
  // row from 48 to 63 is whole, and one from 64 to 79 is not.
  return r.top() >= 0 && r.bottom() < l.list->viewport()->height();
}

int Models::WholeRows(const List& l) const {
  int rows = 0;
  while (l.top + rows < l.list->count() && ShownWhole(l, l.top, l.top + rows)) ++rows;
  // At least 1 even if no row fits, so a page always moves and the bounds in Reveal stay in order.
  return std::max(rows, 1);
}

int Models::LastTop(const List& l) const {
  const int last = l.list->count() - 1;
  // Starts with the last row on top and moves up as long as that row stays whole. With 10 rows of
  // 16 pixels in a view 64 high it stops at 6, which shows rows 6 to 9.
  int top = last;
  while (top > 0 && ShownWhole(l, top - 1, last)) --top;
  return top;
}

int Models::RowAt(const List& l, QPoint at) const {
  const QRect rows = InWindow(l.list->viewport(), form_);
  // Returns -1 outside the viewport, and also below the last row. A row cut off at the bottom is
  // still found, since only the pointer has to be in view.
  if (!rows.contains(at)) return -1;
  // Inside the rows, only the height tells them apart.
  const int y = at.y() - rows.top();
  for (int row = l.top; row < l.list->count(); ++row) {
    const QRect r = RowRect(l, l.top, row);
    if (r.top() > y) break;
    if (r.bottom() >= y) return row;
  }
  return -1;
}

void Models::ListClicks(List& l) {
  ++l.expectedClicks;
  // With nothing highlighted the stored colour counts. A click applies the colour again even if
  // the entry has not changed, which matters once the eraser has altered the pen or brush.
  const graphics::TColor selected = l.highlighted >= 0 ? EntryColor(l.highlighted) : l.stored;
  (l.list == form_.ColorListBox1 ? drawing_.penColor : drawing_.brushColor) = selected;
}

void Models::Pick(List& l, int row) {
  // Leaves clickOnRelease set, so pressing the entry that is already highlighted clicks when the
  // button comes up. A new entry clicks right away and cancels that, which keeps it to one click
  // per press.
  if (row == l.highlighted) return;
  l.highlighted = row;
  l.clickOnRelease = false;
  ListClicks(l);
}

void Models::ScrollTo(List& l, int top) {
  top = std::clamp(top, 0, LastTop(l));
  // A scroll bar raises no signal for the value it already has, so nothing may be queued then, or
  // Check would report a scroll that never came.
  if (top == l.top) return;
  l.top = top;
  l.scrollsDue.push_back(top);
}

// Scrolls as little as needed. With 4 whole rows and top 0, row 6 gives top 3, which makes it the
// last one shown; with top 5, row 2 gives top 2; a row already in view changes nothing.
void Models::Reveal(List& l, int row) { ScrollTo(l, std::clamp(l.top, row - WholeRows(l) + 1, row)); }

void Models::ToList(List& l, ListPart part, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                    QPoint at) {
  if (part == ListPart::Bar) ToListBar(l, type, button, held, at);
  if (part != ListPart::Rows) return;
  switch (type) {
    case QEvent::MouseButtonPress: {
      if (button != Qt::LeftButton) return;
      // Tracking starts even if the press met no row, so moving on to one afterwards selects it.
      l.tracking = true;
      l.clickOnRelease = true;
      const int row = RowAt(l, at);
      if (row >= 0) Pick(l, row);
      return;
    }
    case QEvent::MouseMove: {
      if (!(held & Qt::LeftButton)) l.tracking = false;
      if (!l.tracking) return;
      const int row = RowAt(l, at);
      // Between rows and outside the view RowAt gives -1, and the highlight stays on the last
      // entry reached.
      if (row >= 0) Pick(l, row);
      return;
    }
    case QEvent::MouseButtonRelease:
      if (button != Qt::LeftButton || !l.tracking) return;
      l.tracking = false;
      // A click is still due here only if no new entry was picked since the press, and the pointer
      // must be back over the rows.
      if (l.clickOnRelease && InWindow(l.list->viewport(), form_).contains(at)) ListClicks(l);
      l.clickOnRelease = false;
      return;
    default: return;
  }
}

QRect Models::BarPart(const List& l, int top, QStyle::SubControl part) const {
  // Filled in from the model's top row, range and page, because the real scroll bar may not have
  // had this input yet.
  QStyleOptionSlider o = ScrollBarOption(*l.bar, top);
  o.minimum = 0;
  o.maximum = LastTop(l);
  o.pageStep = WholeRows(l);
  return l.bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, part, l.bar);
}

bool Models::HandleNearPointer(const List& l, int top) const {
  // Where the pointer puts the handle, and how near the nearest top row's
  // handle comes to it.
  const int want = l.pointerY - l.grabOffset;
  auto gap = [&](int t) { return std::abs(BarPart(l, t, QStyle::SC_ScrollBarSlider).top() - want); };
  int nearest = INT_MAX;
  for (int t = 0; t <= LastTop(l); ++t) nearest = std::min(nearest, gap(t));
  // Several top rows can put the handle within a pixel of each other, so the best one is not
  // demanded: if the nearest misses by 2 pixels, a miss of 3 is accepted.
  return gap(top) <= nearest + 1;
}

int Models::BarStep(const List& l) const {
  switch (l.barPart) {
    case QStyle::SC_ScrollBarSubLine: return -1;
    case QStyle::SC_ScrollBarAddLine: return 1;
    // A page is the number of whole rows in view from the present top. The sign gives the
    // direction, and 0 means the pressed part is not one that steps.
    case QStyle::SC_ScrollBarSubPage: return -WholeRows(l);
    case QStyle::SC_ScrollBarAddPage: return WholeRows(l);
    default: return 0;
  }
}

void Models::ToListBar(List& l, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  const QPoint p = at - InWindow(l.bar, form_).topLeft();
  switch (type) {
    case QEvent::MouseButtonPress: {
      // Only the left button, and only alone.
      if (button != Qt::LeftButton || (held & ~Qt::LeftButton)) return;
      QStyleOptionSlider o = ScrollBarOption(*l.bar, l.top);
      o.maximum = LastTop(l);
      o.pageStep = WholeRows(l);
      const QStyle::SubControl part = l.bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &o, p, l.bar);
      switch (part) {
        case QStyle::SC_ScrollBarSubLine:
        case QStyle::SC_ScrollBarAddLine:
        case QStyle::SC_ScrollBarSubPage:
        case QStyle::SC_ScrollBarAddPage:
          l.barPart = part;
          l.stepping = true;
          l.barPointer = p;
          // The first step comes with the press itself and is queued. Later ones come while the
          // button is held, at times the model does not know, and OnTopChange accepts them as long
          // as stepping is set.
          StepBar(l);
          return;
        case QStyle::SC_ScrollBarSlider:
          l.barPart = part;
          l.stepping = false;
          l.pointerY = p.y();
          // The distance from the handle's top to the pointer stays the same during the drag.
          // Taken at y 40 with the handle's top at 30 it is 10, so at y 55 the handle belongs at
          // 45.
          l.grabOffset = p.y() - BarPart(l, l.top, part).top();
          return;
        default: return;
      }
    }
    case QEvent::MouseMove: {
      if (l.barPart == QStyle::SC_None || !(held & Qt::LeftButton)) return;
      if (l.barPart == QStyle::SC_ScrollBarSlider) {
        l.pointerY = p.y();
        // A new top row is due when another one's handle lies nearer to
        // where the pointer puts it.
        if (!HandleNearPointer(l, l.top)) l.dragDue = true;
        return;
      }
      l.barPointer = p;
      // Stepping pauses when the pointer leaves the pressed part. Coming back resumes it and makes
      // a step at once, just like the press.
      const bool inside = BarPart(l, l.top, l.barPart).contains(p);
      if (l.stepping && !inside) l.stepping = false;
      if (!l.stepping && inside) {
        l.stepping = true;
        StepBar(l);
      }
      return;
    }
    case QEvent::MouseButtonRelease:
      if (button != Qt::LeftButton) return;
      l.stepping = false;
      if (l.barPart == QStyle::SC_ScrollBarSlider) {
        // The handle is kept until EndDrags because the move in front of this release may still
        // change the top row. The other parts have nothing more to come and are let go at once.
        l.handleEnding = true;
      } else {
        l.barPart = QStyle::SC_None;
      }
      return;
    default: return;
  }
}

bool Models::Paging(const List& l) const {
  return l.barPart == QStyle::SC_ScrollBarSubPage || l.barPart == QStyle::SC_ScrollBarAddPage;
}

// At either end this equals the present top row, which means that no further step is due.
int Models::NextStep(const List& l) const { return std::clamp(l.top + BarStep(l), 0, LastTop(l)); }

bool Models::PageReaches(const List& l) const {
  const int next = NextStep(l);
  // No page at the end of the range, nor once the pointer is no longer in the page area, which
  // shrinks as the handle comes nearer.
  if (next == l.top || !BarPart(l, l.top, l.barPart).contains(l.barPointer)) return false;
  // The handle may come up to the pointer but not pass it. Paging down with the pointer at y 80, a
  // step that puts the handle's top at 60 is taken, and one that puts it at 90 is not.
  const QRect handle = BarPart(l, next, QStyle::SC_ScrollBarSlider);
  return l.barPart == QStyle::SC_ScrollBarAddPage ? handle.top() <= l.barPointer.y()
                                                  : handle.bottom() >= l.barPointer.y();
}

void Models::StepBar(List& l) {
  // The arrows step without this test; ScrollTo ignores a step at the end of the range.
  if (!Paging(l) || PageReaches(l)) ScrollTo(l, NextStep(l));
}

void Models::OnTopChange(List& l, int top) {
  const std::string name = Name(l.list);
  // Queued scrolls come first, in the order they were predicted. The model's top row was set when
  // they were queued, so here there is only the entry to remove.
  if (!l.scrollsDue.empty()) {
    if (top != l.scrollsDue.front())
      Fault(Say(name, " scrolled to top row ", top, " where the model expected ", l.scrollsDue.front()));
    l.scrollsDue.pop_front();
    return;
  }
  // Which row a drag lands on is not known beforehand, so the list's choice is taken if its handle
  // is close enough to the pointer.
  if (l.barPart == QStyle::SC_ScrollBarSlider) {
    if (!HandleNearPointer(l, top))
      Fault(Say(name, "'s scroll bar handle dragged to top row ", top, ", at y ",
                BarPart(l, top, QStyle::SC_ScrollBarSlider).top(), " where the pointer puts it at ",
                l.pointerY - l.grabOffset));
    l.top = top;
    l.dragDue = false;
    return;
  }
  const int next = NextStep(l);
  // The step has the right size, but the handle should not have moved: the pointer has left the
  // page area, or the step would carry the handle past it.
  if (l.stepping && top == next && Paging(l) && !PageReaches(l)) {
    Fault(Say(name, "'s scroll bar paged from top row ", l.top, " to ", top, " with the pointer at y ",
              l.barPointer.y(), ", its handle ",
              BarPart(l, l.top, l.barPart).contains(l.barPointer) ? "going past it" : "not short of it"));
  } else if (!(l.stepping && top == next)) {
    Fault(Say(name, " scrolled to top row ", top, " from ", l.top,
              l.stepping ? Say(" while its scroll bar steps to ", next) : std::string(" with nothing to scroll it")));
  }
  // Accepted after a fault as well, so that one wrong scroll is not reported again by every later
  // comparison.
  l.top = top;
}

void Models::ListKey(List& l, int key) {
  const int last = l.list->count() - 1;
  // The focus frame is on the first row while nothing is highlighted, so Down then goes to row 1.
  const int frame = std::max(l.highlighted, 0);
  // One row less than a full page, so that a row stays in view as a landmark: 8 whole rows give a
  // step of 7. It is at least 1, or the key would do nothing in a very low list.
  const int page = std::max(WholeRows(l) - 1, 1);
  int row = -1;
  switch (key) {
    case Qt::Key_Up: row = frame - 1; break;
    case Qt::Key_Down: row = frame + 1; break;
    case Qt::Key_PageUp: row = frame - page; break;
    case Qt::Key_PageDown: row = frame + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    // Picks the frame's own row. That changes something only when no entry is highlighted yet.
    case Qt::Key_Space: row = frame; break;
    default: return;
  }
  // Up on the first entry is limited to that same entry, which Pick ignores, so no click is
  // expected.
  Pick(l, std::clamp(row, 0, last));
  Reveal(l, std::max(l.highlighted, 0));
}

void Models::Typed(List& l, QChar letter, bool continues) {
  // A letter that continues the search lengthens it, so typing clRe ends up looking for an entry
  // that starts with all four letters.
  l.search = continues ? l.search + letter : QString(letter);
  // A new search, or one letter over and over, starts after the frame's
  // entry.
  const bool sameLetter = l.search.size() > 1 && l.search.count(l.search.back()) == l.search.size();
  const int count = l.list->count();
  // While a search is being lengthened it begins at the highlighted entry itself, which stays
  // chosen if it still matches. Otherwise it begins one further on.
  int start = std::max(l.highlighted, 0);
  if (!continues || sameLetter) start = (start + 1) % count;
  for (int i = 0; i < count; ++i) {
    // Wraps round at the end and tries every entry once. If none matches, the highlight stays
    // where it is.
    const int row = (start + i) % count;
    if (!EntryName(row).startsWith(l.search, Qt::CaseInsensitive)) continue;
    Pick(l, row);
    break;
  }
  Reveal(l, std::max(l.highlighted, 0));
}

// ---------------------------------------------------------------------------
// The sliders. Where the thumb and the groove lie for a value is the
// slider's geometry; the value is the model's.

QRect Models::Thumb(const Bar& b, int value) const {
  // The options are built for the value asked about, so the thumb can be placed for values the
  // slider does not have.
  const QStyleOptionSlider o = SliderOption(*b.bar, value);
  return b.bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, b.bar);
}

int Models::ThumbCentre(const Bar& b, int value) const { return Thumb(b, value).center().x(); }

bool Models::MayPage(const Bar& b, int next) const {
  const int centre = ThumbCentre(b, next);
  // A step is taken as long as the thumb's centre does not pass the pointer. Paging right with the
  // pointer at x 100, a centre of 96 is reached and one of 104 is not. At the ends next equals the
  // value, so paging stops.
  return next != b.value && (b.pagingDirection > 0 ? centre <= b.pointerX : centre >= b.pointerX);
}

void Models::BarValue(Bar& b, int value) {
  b.value = value;
  // Only the first slider acts on the pen, and it turns it white as well as setting its width. The
  // second one's value waits until guma is clicked.
  if (&b != &bars_[0]) return;
  drawing_.penWidth = value;
  drawing_.penColor = graphics::clWhite;
}

void Models::BarTo(Bar& b, int value) {
  value = std::clamp(value, 1, 50);
  // An unchanged value raises no OnChange, so none may be expected.
  if (value == b.value) return;
  BarValue(b, value);
  b.expected.push_back(value);
}

void Models::ToBar(Bar& b, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  if (button != Qt::LeftButton && type != QEvent::MouseMove) return;
  if (type == QEvent::MouseMove) {
    // The pointer matters only while a press is paging or dragging; moves at other times are
    // ignored.
    if (b.pagingDirection != 0 || b.dragging) b.pointerX = at.x();
    return;
  }
  if (type == QEvent::MouseButtonRelease) {
    b.pagingDirection = 0;
    // The drag is only marked as ending, because the move in front of this release can still bring
    // one last change.
    b.dragEnding = b.dragging;
    return;
  }
  b.pagingDirection = 0;
  const QStyleOptionSlider o = SliderOption(*b.bar, b.value);
  const QRect groove = b.bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, b.bar);
  const QRect thumb = Thumb(b, b.value);
  // Tested before the groove, as a press on the thumb has to start a drag and not page, even where
  // the two overlap.
  if (thumb.contains(at)) {
    b.dragging = true;
    b.pointerX = at.x();
    b.grabOffset = at.x() - thumb.left();
    return;
  }
  if (!groove.contains(at)) return;
  const int centre = ThumbCentre(b, b.value);
  b.pagingDirection = at.x() > centre ? 1 : at.x() < centre ? -1 : 0;
  b.pointerX = at.x();
  // The first page comes with the press: from 5 to 7 on the right of the thumb, or from 49 to 50
  // where the range ends. Further ones are judged in OnBarChange.
  const int next = std::clamp(b.value + 2 * b.pagingDirection, 1, 50);
  if (b.pagingDirection != 0 && MayPage(b, next)) BarTo(b, next);
}

void Models::OnBarChange(Bar& b) {
  ++b.onChanges;
  const int v = b.bar->Position();
  // A predicted value has already been stored, so it is only compared and taken off the queue.
  if (!b.expected.empty()) {
    if (v != b.expected.front())
      Fault(Say(Name(b.bar), " changed to ", v, " where the model expected ", b.expected.front()));
    b.expected.pop_front();
    return;
  }
  if (b.dragging) {
    // Where the pointer puts the thumb, and how near the nearest value's
    // thumb comes to it.
    const int want = b.pointerX - b.grabOffset;
    int nearest = INT_MAX;
    // Tries all 50 values to learn how close a thumb can come to the pointer; the slider's own
    // choice may then be one pixel worse.
    for (int w = 1; w <= 50; ++w) nearest = std::min(nearest, std::abs(Thumb(b, w).left() - want));
    if (std::abs(Thumb(b, v).left() - want) > nearest + 1)
      Fault(Say(Name(b.bar), " dragged to ", v, ", its thumb at x ", Thumb(b, v).left(),
                " where the pointer puts it at ", want));
    BarValue(b, v);
    return;
  }
  const int next = std::clamp(b.value + 2 * b.pagingDirection, 1, 50);
  // A repeated page while the button is held: it must be exactly one step on and must not carry
  // the thumb past the pointer.
  if (b.pagingDirection != 0 && v == next && MayPage(b, next)) {
    BarValue(b, v);
    return;
  }
  Fault(Say(Name(b.bar), " changed to ", v, " from ", b.value,
            b.pagingDirection != 0 ? Say(" while paging towards x ", b.pointerX, " (next step ", next, ")")
                                   : std::string(" with nothing to change it")));
  // Takes over the slider's value after the fault, so that the next step is measured from where
  // the slider really is.
  BarValue(b, v);
}

// ---------------------------------------------------------------------------
// The push buttons. Where a button takes a press is its geometry; whether
// it is held, and its clicks, the model's.

void Models::ToPush(Push& p, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  if (button != Qt::LeftButton) return;
  // A press or release on the widget but outside its drawn bevel does not count for the button.
  const bool overBevel = PushButtonBevel(*p.button).contains(at);
  if (type == QEvent::MouseButtonPress) p.held = overBevel;
  if (type != QEvent::MouseButtonRelease) return;
  // A click needs both ends over the bevel. Sliding off and letting go gives none, but sliding
  // back first does.
  if (p.held && overBevel) PushClicked(p);
  p.held = false;
}

void Models::PushKey(Push& p, int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: PushClicked(p); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab and the arrow keys take the focus away, which ends a hold by the mouse. With Ctrl or
      // Alt held, Tab does not move it.
      if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) p.held = false;
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: p.held = false; break;
    default: break;
  }
}

void Models::PushClicked(Push& p) {
  ++p.expectedClicks;
  p.held = false;
  // Both buttons turn the brush black. Only guma goes on to make the pen black and give it the
  // second slider's width, so after slider eraser 7 the pen is 7 wide.
  drawing_.brushColor = graphics::clBlack;
  if (p.button != form_.guma) return;
  drawing_.penColor = graphics::clBlack;
  drawing_.penWidth = bars_[1].value;
}

// ---------------------------------------------------------------------------
// What is compared after every action.

void Models::CheckDrawing() {
  // Read afresh for each check, so it shows the state after the whole action has run.
  const DrawingStateView st = ReadDrawingStateForTests();
  const DrawingModel& m = drawing_;
  if (st.Drawing != m.drawing) Fault(Say(std::boolalpha, "Drawing is ", st.Drawing, ", the model's ", m.drawing));
  if (st.Rezim != m.rezim) Fault(Say("Rezim is ", RezimName(st.Rezim), ", the model's ", RezimName(m.rezim)));
  if (st.X0 != m.x0 || st.Y0 != m.y0)
    Fault(Say("the anchor is (", st.X0, ",", st.Y0, "), the model's (", m.x0, ",", m.y0, ")"));
  const graphics::TCanvas& c = form_.Image1->Canvas();
  if (c.PenPos() != m.penPos)
    Fault(Say("the pen position is (", c.PenPos().X, ",", c.PenPos().Y, "), the model's (", m.penPos.X, ",", m.penPos.Y,
              ")"));
  if (c.Pen.Color != m.penColor || c.Pen.Width != m.penWidth)
    Fault(Say("the pen is ", std::hex, c.Pen.Color, std::dec, " ", c.Pen.Width, " px, the model's ", std::hex,
              m.penColor, std::dec, " ", m.penWidth, " px"));
  if (c.Brush.Color != m.brushColor)
    Fault(Say("the brush is ", std::hex, c.Brush.Color, ", the model's ", m.brushColor));
}

void Models::CheckToolLooks() {
  TForm1& f = form_;
  int down = 0;
  for (TSpeedButton* b : {f.Ciara, f.obdlznik, f.elipsa, f.pero}) {
    // The button's own state and its looks are compared separately, since it could be down and
    // still be painted as up.
    if (b->Down() != (b == toolDown_))
      Fault(Say(Name(b), b->Down() ? " is down" : " is up", ", the model's down button is ", Name(toolDown_)));
    // Brought to the format ToolLook paints in, so that the two images can be compared pixel by
    // pixel.
    const QImage look = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The down button held by the mouse, the pointer over it, looks pressed.
    const bool held = toolPressed_ == b && b->geometry().contains(last_);
    const bool looksDown = look == ToolLook(*b, held ? ToolState::DownAndHeld : ToolState::Down);
    const bool looksUp = look == ToolLook(*b, ToolState::Up);
    // Exactly one of the two looks has to match, or the image cannot tell whether the button is up
    // or down. Such a button is left out of the count below.
    if (looksDown == looksUp) {
      Fault(Say(Name(b), " looks neither up nor ", held ? "down and pressed" : "down"));
      continue;
    }
    if (looksDown) ++down;
    if (looksDown != (b == toolDown_))
      Fault(Say(Name(b), looksDown ? " looks down" : " looks up", ", the model's down button is ", Name(toolDown_)));
  }
  if (down != 1) Fault(Say(down, " tool buttons look down"));
}

std::vector<std::string> Models::Check() {
  // A drag released by the last input is over by now, and must be closed even if no further input
  // follows.
  EndDrags();
  if (!pictureDue_.empty()) {
    const PictureEvent& e = pictureDue_.front();
    Fault(Say(Describe(e.type, e.button, e.at), " never came"));
  }
  // Events that never came are still applied, so the model goes on as if they had and one loss
  // does not cause a string of later faults.
  for (const PictureEvent& e : pictureDue_) TakeIn(e);
  pictureDue_.clear();
  for (List& l : lists_) {
    const std::string name = Name(l.list);
    if (l.clicks != l.expectedClicks) Fault(Say(name, " clicked ", l.clicks, " times, the model ", l.expectedClicks));
    // Clicks are counted per action: starting again from zero keeps a difference from being
    // reported after every later action.
    l.clicks = l.expectedClicks = 0;
    if (l.list->ItemIndex() != l.highlighted)
      Fault(Say(name, " highlights entry ", l.list->ItemIndex(), ", the model ", l.highlighted));
    const int frame = std::max(l.highlighted, 0);
    if (l.list->currentRow() != frame)
      Fault(Say(name, "'s focus frame is on entry ", l.list->currentRow(), ", the model's on ", frame));
    const graphics::TColor selected = l.highlighted >= 0 ? EntryColor(l.highlighted) : l.stored;
    if (l.list->Selected() != selected)
      Fault(Say(name, ".Selected is ", std::hex, l.list->Selected(), ", the model's ", selected));
    // The model works out the range from the row heights, so this catches a list whose scroll bar
    // allows too many or too few rows.
    if (l.bar->maximum() != LastTop(l))
      Fault(Say(name, " scrolls to top row ", l.bar->maximum(), " at most, the model to ", LastTop(l)));
    if (!l.scrollsDue.empty()) Fault(Say(name, " never scrolled to top row ", l.scrollsDue.front()));
    l.scrollsDue.clear();
    // The pointer had gone nearer to another row's handle place, but the top row did not change
    // before the action was over.
    if (l.dragDue) Fault(Say(name, "'s scroll bar handle never followed the pointer"));
    l.dragDue = false;
    if (l.bar->value() != l.top) Fault(Say(name, "'s top row is ", l.bar->value(), ", the model's ", l.top));
  }
  for (Bar& b : bars_) {
    const std::string name = Name(b.bar);
    if (!b.expected.empty()) Fault(Say(name, " never changed to ", b.expected.front()));
    b.expected.clear();
    if (b.bar->Position() != b.value) Fault(Say(name, " stands at ", b.bar->Position(), ", the model at ", b.value));
    if (b.onChanges != b.valueChanges)
      Fault(Say(name, " raised OnChange ", b.onChanges, " times for ", b.valueChanges, " new values"));
    b.onChanges = b.valueChanges = 0;
  }
  for (Push& p : pushes_) {
    if (p.clicks != p.expectedClicks)
      Fault(Say(Name(p.button), " clicked ", p.clicks, " times, the model ", p.expectedClicks));
    p.clicks = p.expectedClicks = 0;
  }
  CheckDrawing();
  // A closed window is not painted, so there are no looks to compare, while the state checks above
  // still apply.
  if (form_.isVisible()) CheckToolLooks();
  std::vector<std::string> out;
  // Hands over the faults that the signal handlers and this check collected, and leaves the list
  // empty for the next action.
  out.swap(faults_);
  return out;
}

}  // namespace stream
