#include "controls/mouserouter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// Qt's implicit grab: the widget that receives every mouse event of a
// top-level window while a button is held (Qt sets it at a press with no
// other button held and clears it when the last button goes up). Pointing
// it at the control an event belongs to, before Qt routes the event, is the
// one way to steer widgets' mouse events that keeps Qt's own delivery
// (focus on click, propagation to parents, enter and leave, double clicks),
// which Qt keeps private; an explicit grabMouse() would take the pointer
// from the desktop and stop enter and leave between the controls. Checked on
// Qt 6.4.2; tests/controls/mouserouter_test.cpp fails where Qt no longer
// follows it, and a Qt without it fails to link.
QT_BEGIN_NAMESPACE
extern QWidget* qt_button_down;
QT_END_NAMESPACE

MouseRouter& MouseRouter::Of(QWidget& window) {
  if (auto* router = window.findChild<MouseRouter*>(QString(), Qt::FindDirectChildrenOnly)) return *router;
  return *new MouseRouter(window);  // owned by the window
}

QEvent::Type MouseRouter::LeftCaptureLost() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

MouseRouter::MouseRouter(QWidget& window) : QObject(&window), window_(window) {
  window.installEventFilter(this);
  Watch(window.windowHandle());
}

void MouseRouter::Watch(QWindow* native) {
  if (native == native_) return;
  if (native_) native_->removeEventFilter(this);
  native_ = native;
  if (native_) native_->installEventFilter(this);
}

bool MouseRouter::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &window_) {
    switch (e->type()) {
      // The native window exists from the first show on (and anew after a
      // re-creation).
      case QEvent::Show: Watch(window_.windowHandle()); break;
      // A hidden window receives no release.
      case QEvent::Hide: OnlyHeld(Qt::NoButton); break;
      default: break;
    }
    return false;
  }
  if (watched != native_) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: Route(*static_cast<QMouseEvent*>(e)); break;
    case QEvent::Wheel: OnlyHeld(static_cast<QWheelEvent*>(e)->buttons()); break;
    case QEvent::Leave: ++events_; break;
    default: break;
  }
  return false;
}

void MouseRouter::Route(const QMouseEvent& e) {
  ++events_;
  const QEvent::Type type = e.type();
  const Qt::MouseButton button = e.button();
  const bool press = type == QEvent::MouseButtonPress;
  const bool release = type == QEvent::MouseButtonRelease;
  // A left press while the left is taken for held: the release of the one
  // before went elsewhere.
  if (press && button == Qt::LeftButton && (held_ & Qt::LeftButton)) LoseLeft();
  OnlyHeld(e.buttons() | (release ? button : Qt::NoButton));
  if (press) held_ |= button;
  // With no grab, Qt sends a move with no button held where the pointer is,
  // and drops releases and drags. Most moves are such hovers, so the control
  // under the pointer is looked up only for the others.
  const bool routed = release ? bool(held_ & button) : bool(held_ & e.buttons());
  if (release) held_ &= ~button;
  QWidget* receiver = nullptr;
  if (routed) {
    receiver = capture_ ? capture_.data() : ControlAt(e);
    if (press && button == Qt::LeftButton) capture_ = receiver;
  }
  if (release && button == Qt::LeftButton) capture_ = nullptr;
  qt_button_down = receiver;
}

void MouseRouter::OnlyHeld(Qt::MouseButtons down) {
  if ((held_ & Qt::LeftButton) && !(down & Qt::LeftButton)) LoseLeft();
  held_ &= down;
}

void MouseRouter::LoseLeft() {
  held_ &= ~Qt::LeftButton;
  const QPointer<QWidget> control = capture_;
  capture_ = nullptr;
  if (!control) return;
  QEvent lost(LeftCaptureLost());
  QCoreApplication::sendEvent(control, &lost);
}

// The topmost control at the pointer, found as Qt finds the receiver of a
// press or a hover, or the window itself.
QWidget* MouseRouter::ControlAt(const QMouseEvent& e) {
  QWidget* control = window_.childAt(e.position().toPoint());
  return control ? control : &window_;
}
