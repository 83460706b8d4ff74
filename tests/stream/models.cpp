#include "models.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "graphics/canvas.h"

namespace stream {

namespace {

template <typename... Parts>
std::string Say(const Parts&... parts) {
  std::ostringstream o;
  (o << ... << parts);
  return o.str();
}

std::string Name(const QObject* o) { return o ? o->objectName().toStdString() : "the window"; }

QRect InWindow(const QWidget* w, const QWidget& window) { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }

// The colour of list entry `row`.
graphics::TColor EntryColor(int row) { return graphics::NamedColors()[std::size_t(row)].value; }

// How the style draws a tool button that is up (raised) or down (on), with
// the button's text, font, palette and hover, over its parent's background.
QImage ToolLook(const TSpeedButton& b, bool down) {
  QStyleOptionToolButton o;
  o.initFrom(&b);
  o.rect = b.rect();
  o.text = b.text();
  o.font = b.font();
  o.toolButtonStyle = Qt::ToolButtonTextOnly;
  o.subControls = QStyle::SC_ToolButton;
  o.iconSize = b.iconSize();
  o.state |= down ? QStyle::State_On : QStyle::State_Raised;
  QImage image(b.size(), QImage::Format_RGB32);
  image.fill(b.palette().color(QPalette::Window));
  QPainter painter(&image);
  // As a painter on the button itself starts.
  painter.setFont(b.font());
  painter.setPen(b.palette().color(b.foregroundRole()));
  b.style()->drawComplexControl(QStyle::CC_ToolButton, &o, &painter, &b);
  return image;
}

}  // namespace

Models::Models(TForm1& form)
    : form_(form),
      lists_{{form.ColorListBox1, graphics::clNone, -1}, {form.ColorListBox2, graphics::clBlack, 0}},
      bars_{{form.TrackBar1, 5}, {form.TrackBar2, 1}},
      toolDown_(form.Ciara) {
  QObject::connect(form.Image1, &TImage::OnMouseDown, &context_,
                   [this](QObject*, TMouseButton, TShiftState, int, int) { ++downs_; });
  for (List& l : lists_) {
    const bool pen = l.list == form.ColorListBox1;
    // Connected after the window's handler: what the click left behind.
    QObject::connect(l.list, &TColorListBox::OnClick, &context_, [this, &l, pen](QObject*) {
      ++l.clicks;
      const graphics::TCanvas& c = form_.Image1->Canvas();
      const graphics::TColor set = pen ? c.Pen.Color : c.Brush.Color;
      if (set != l.list->Selected())
        Fault(Say(Name(l.list), "'s click left the ", pen ? "pen" : "brush", " at ", std::hex, set, ", Selected is ",
                  l.list->Selected()));
    });
  }
  for (Bar& b : bars_) {
    QObject::connect(b.bar, &QAbstractSlider::valueChanged, &context_, [&b](int) { ++b.valueChanges; });
    QObject::connect(b.bar, &TTrackBar::OnChange, &context_, [this, &b](QObject*) { OnBarChange(b); });
  }
}

// ---------------------------------------------------------------------------
// Where input goes.

QWidget* Models::Under(QPoint at) const {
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
  for (const bool ownWindow : {true, false}) {
    for (auto it = std::rbegin(stored); it != std::rend(stored); ++it)
      if (windowed(*it) == ownWindow && (*it)->geometry().contains(at)) return *it;
  }
  return nullptr;
}

// Models see an input before the window does, so a drag's release is told
// before the move the desktop puts in front of it reaches the slider: the
// drag ends once the release is through, by the next input or check.
void Models::EndDrags() {
  for (Bar& b : bars_) {
    if (!b.dragEnding) continue;
    b.dragging = b.dragEnding = false;
  }
}

void Models::Observe(const Input& in) {
  EndDrags();
  switch (in.what) {
    case Input::Mouse: {
      // The desktop moves the pointer to a press or release first; a move to
      // where the pointer is goes nowhere.
      if (in.at == last_ && in.type == QEvent::MouseMove) return;
      if (in.at != last_ && in.type != QEvent::MouseMove) {
        const Qt::MouseButtons before =
            in.type == QEvent::MouseButtonPress ? in.held & ~in.button : in.held | in.button;
        Route(QEvent::MouseMove, Qt::NoButton, before, in.at);
      }
      Route(in.type, in.button, in.held, in.at);
      last_ = in.at;
      return;
    }
    case Input::Key:
      for (List& l : lists_)
        if (in.target == l.list) ListKey(l, in.key);
      for (Bar& b : bars_) {
        if (in.target != b.bar) continue;
        b.pagingDirection = 0;
        switch (in.key) {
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
      for (Bar& b : bars_) {
        if (Under(in.at) != b.bar) continue;
        b.pagingDirection = 0;
        BarTo(b, b.value + 2 * in.notch);
      }
      return;
    case Input::WheelDone:
      for (List& l : lists_) {
        if (Under(in.at) != l.list || !l.tracking || !(in.held & Qt::LeftButton)) continue;
        const int row = RowAt(l, in.at);
        if (row >= 0) Pick(l, row);
      }
      return;
    case Input::ThumbDrag:
      for (Bar& b : bars_) {
        if (in.target != b.bar) continue;
        b.pagingDirection = 0;
        BarTo(b, in.value);
      }
      return;
    case Input::CaptureLost: return;
  }
}

void Models::Route(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  const bool leftRelease = type == QEvent::MouseButtonRelease && button == Qt::LeftButton;
  if (captured_ && !(held & Qt::LeftButton) && !leftRelease) captured_ = false;
  // A release, or a drag, of buttons whose press the window never saw goes
  // nowhere.
  pressed_ &= held | button;
  if (type == QEvent::MouseButtonPress) pressed_ |= button;
  const bool seen = type == QEvent::MouseButtonRelease ? bool(pressed_ & button) : bool(pressed_ & held);
  if (type == QEvent::MouseButtonRelease) pressed_ &= ~button;
  if (!seen && !(type == QEvent::MouseMove && held == Qt::NoButton)) return;
  QWidget* under = Under(at);
  if (type == QEvent::MouseButtonPress && button == Qt::LeftButton && !captured_) {
    captured_ = true;
    capture_ = under;
  }
  QWidget* target = captured_ ? capture_ : under;
  if (leftRelease) captured_ = false;

  if (target == form_.Image1 && type == QEvent::MouseButtonPress) ++expectedDowns_;
  for (List& l : lists_)
    if (target == l.list) ToList(l, type, button, held, at);
  for (Bar& b : bars_)
    if (target == b.bar) ToBar(b, type, button, at - InWindow(b.bar, form_).topLeft());
  auto* tool = qobject_cast<TSpeedButton*>(target);
  if (tool && button == Qt::LeftButton) {
    if (type == QEvent::MouseButtonPress) toolPressed_ = tool;
    if (type == QEvent::MouseButtonRelease) {
      if (toolPressed_ == tool && tool->geometry().contains(at)) toolDown_ = tool;
      toolPressed_ = nullptr;
    }
  }
}

// ---------------------------------------------------------------------------
// The colour lists.

int Models::RowAt(const List& l, QPoint at) const {
  const QRect rows = InWindow(l.list->viewport(), form_);
  const int height = l.list->sizeHintForRow(0);
  if (!rows.contains(at) || height <= 0) return -1;
  // Scrolled a whole row at a time: the scroll bar's value is the top row.
  const int row = l.list->verticalScrollBar()->value() + (at.y() - rows.top()) / height;
  return row < l.list->count() ? row : -1;
}

void Models::Pick(List& l, int row) {
  if (row == l.highlighted) return;
  l.highlighted = row;
  l.clickOnRelease = false;
  ++l.expectedClicks;
}

void Models::ToList(List& l, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  const bool overRows = InWindow(l.list->viewport(), form_).contains(at);
  switch (type) {
    case QEvent::MouseButtonPress: {
      if (button != Qt::LeftButton || !overRows) return;
      l.tracking = true;
      const int row = RowAt(l, at);
      l.clickOnRelease = row >= 0 && row == l.highlighted;
      if (row >= 0) Pick(l, row);
      return;
    }
    case QEvent::MouseMove: {
      if (!(held & Qt::LeftButton)) l.tracking = false;
      if (!l.tracking) return;
      const int row = RowAt(l, at);
      if (row >= 0) Pick(l, row);
      return;
    }
    case QEvent::MouseButtonRelease:
      if (button != Qt::LeftButton || !l.tracking) return;
      l.tracking = false;
      if (l.clickOnRelease && overRows) ++l.expectedClicks;
      l.clickOnRelease = false;
      return;
    default: return;
  }
}

void Models::ListKey(List& l, int key) {
  const int last = l.list->count() - 1;
  const int frame = std::max(l.highlighted, 0);
  const int height = l.list->sizeHintForRow(0);
  const int page = height > 0 ? std::max(l.list->viewport()->height() / height - 1, 1) : 1;
  int row = -1;
  switch (key) {
    case Qt::Key_Up: row = frame - 1; break;
    case Qt::Key_Down: row = frame + 1; break;
    case Qt::Key_PageUp: row = frame - page; break;
    case Qt::Key_PageDown: row = frame + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    case Qt::Key_Space: row = frame; break;
    default: return;
  }
  Pick(l, std::clamp(row, 0, last));
}

// ---------------------------------------------------------------------------
// The sliders.

QRect Models::Thumb(const Bar& b, int value) const {
  QStyleOptionSlider o = SliderOption(*b.bar);
  o.sliderPosition = o.sliderValue = value;
  return b.bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, b.bar);
}

int Models::ThumbCentre(const Bar& b, int value) const { return Thumb(b, value).center().x(); }

bool Models::MayPage(const Bar& b, int next) const {
  const int centre = ThumbCentre(b, next);
  return next != b.value && (b.pagingDirection > 0 ? centre <= b.pointerX : centre >= b.pointerX);
}

void Models::BarTo(Bar& b, int value) {
  value = std::clamp(value, 1, 50);
  if (value == b.value) return;
  b.value = value;
  b.expected.push_back(value);
}

void Models::ToBar(Bar& b, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  if (button != Qt::LeftButton && type != QEvent::MouseMove) return;
  if (type == QEvent::MouseMove) {
    if (b.pagingDirection != 0 || b.dragging) b.pointerX = at.x();
    return;
  }
  if (type == QEvent::MouseButtonRelease) {
    b.pagingDirection = 0;
    b.dragEnding = b.dragging;
    return;
  }
  if (b.dragging) return;  // a second press without the release: the drag goes on
  b.pagingDirection = 0;
  const QStyleOptionSlider o = SliderOption(*b.bar);
  QStyle* style = b.bar->style();
  const QRect thumb = style->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, b.bar);
  const QRect groove = style->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, b.bar);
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
  const int next = std::clamp(b.value + 2 * b.pagingDirection, 1, 50);
  if (b.pagingDirection != 0 && MayPage(b, next)) BarTo(b, next);
}

void Models::OnBarChange(Bar& b) {
  ++b.onChanges;
  const int v = b.bar->Position();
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
    for (int w = 1; w <= 50; ++w) nearest = std::min(nearest, std::abs(Thumb(b, w).left() - want));
    if (std::abs(Thumb(b, v).left() - want) > nearest + 1)
      Fault(Say(Name(b.bar), " dragged to ", v, ", its thumb at x ", Thumb(b, v).left(),
                " where the pointer puts it at ", want));
    b.value = v;
    return;
  }
  const int next = std::clamp(b.value + 2 * b.pagingDirection, 1, 50);
  if (b.pagingDirection != 0 && v == next && MayPage(b, next)) {
    b.value = v;
    return;
  }
  Fault(Say(Name(b.bar), " changed to ", v, " from ", b.value,
            b.pagingDirection != 0 ? Say(" while paging towards x ", b.pointerX, " (next step ", next, ")")
                                   : std::string(" with nothing to change it")));
  b.value = v;
}

// ---------------------------------------------------------------------------

void Models::CheckToolLooks() {
  TForm1& f = form_;
  int down = 0;
  for (TSpeedButton* b : {f.Ciara, f.obdlznik, f.elipsa, f.pero}) {
    if (b->Down() != (b == toolDown_))
      Fault(Say(Name(b), b->Down() ? " is down" : " is up", ", the model's down button is ", Name(toolDown_)));
    const QImage look = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool looksDown = look == ToolLook(*b, true);
    const bool looksUp = look == ToolLook(*b, false);
    if (looksDown == looksUp) {
      Fault(Say(Name(b), " looks neither up nor down"));
      continue;
    }
    if (looksDown) ++down;
    if (looksDown != (b == toolDown_))
      Fault(Say(Name(b), looksDown ? " looks down" : " looks up", ", the model's down button is ", Name(toolDown_)));
  }
  if (down != 1) Fault(Say(down, " tool buttons look down"));
}

std::vector<std::string> Models::Check() {
  EndDrags();
  if (downs_ != expectedDowns_)
    Fault(Say("the picture got ", downs_, " presses where ", expectedDowns_, " went to it"));
  downs_ = expectedDowns_ = 0;
  for (List& l : lists_) {
    const std::string name = Name(l.list);
    if (l.clicks != l.expectedClicks) Fault(Say(name, " clicked ", l.clicks, " times, the model ", l.expectedClicks));
    l.clicks = l.expectedClicks = 0;
    if (l.list->ItemIndex() != l.highlighted)
      Fault(Say(name, " highlights entry ", l.list->ItemIndex(), ", the model ", l.highlighted));
    const int frame = std::max(l.highlighted, 0);
    if (l.list->currentRow() != frame)
      Fault(Say(name, "'s focus frame is on entry ", l.list->currentRow(), ", the model's on ", frame));
    const graphics::TColor selected = l.highlighted >= 0 ? EntryColor(l.highlighted) : l.stored;
    if (l.list->Selected() != selected)
      Fault(Say(name, ".Selected is ", std::hex, l.list->Selected(), ", the model's ", selected));
  }
  for (Bar& b : bars_) {
    const std::string name = Name(b.bar);
    if (!b.expected.empty()) Fault(Say(name, " never changed to ", b.expected.front()));
    b.expected.clear();
    if (b.bar->Position() != b.value) Fault(Say(name, " stands at ", b.bar->Position(), ", the model at ", b.value));
    if (b.onChanges != b.valueChanges)
      Fault(Say(name, " raised OnChange ", b.onChanges, " times for ", b.valueChanges, " new values"));
    b.value = b.bar->Position();
    b.onChanges = b.valueChanges = 0;
  }
  if (form_.isVisible()) CheckToolLooks();
  std::vector<std::string> out;
  out.swap(faults_);
  return out;
}

}  // namespace stream
