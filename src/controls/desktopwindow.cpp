#include "controls/desktopwindow.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/ttrackbar.h"

// Qt's implicit grab: the widget that receives every mouse event of a
// top-level window while a button is held (Qt sets it at the first press and
// clears it when the last button goes up). It is the one place where the
// routing of widgets' mouse events can be steered without taking over their
// delivery (focus on click, propagation to parents, double clicks), which Qt
// keeps private. Exported by QtWidgets; a Qt without it fails to link.
QT_BEGIN_NAMESPACE
extern QWidget* qt_button_down;
QT_END_NAMESPACE

namespace {

// Whether the control has a window of its own on the desktop (colour lists,
// push buttons, sliders) rather than being drawn on its parent's (labels,
// tool buttons, the picture).
bool HasWindowOfItsOwn(const QWidget* control) {
  return qobject_cast<const TColorListBox*>(control) || qobject_cast<const TButton*>(control) ||
         qobject_cast<const TTrackBar*>(control);
}

}  // namespace

void StackControls(QWidget& window) {
  // Raising each windowed control in creation order puts them all on top, in
  // that order; the others keep theirs below.
  const QObjectList children = window.children();
  for (QObject* child : children) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && HasWindowOfItsOwn(w)) w->raise();
  }
}

namespace {

class MouseRouter : public QObject {
 public:
  explicit MouseRouter(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &window_) {
      // The native window exists from the first show on (and anew after a
      // re-creation).
      if (e->type() == QEvent::Show && window_.windowHandle() != native_) {
        if (native_) native_->removeEventFilter(this);
        native_ = window_.windowHandle();
        if (native_) native_->installEventFilter(this);
      }
      return false;
    }
    if (watched == native_) {
      switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: Steer(*static_cast<QMouseEvent*>(e)); break;
        default: break;
      }
    }
    return false;
  }

 private:
  // Points Qt's implicit grab at the control the event belongs to, before Qt
  // routes it.
  void Steer(const QMouseEvent& e) {
    const Qt::MouseButtons held = e.buttons();
    const bool leftRelease = e.type() == QEvent::MouseButtonRelease && e.button() == Qt::LeftButton;
    // The left button up without its release reaching us (another program
    // took the pointer): the capture is gone.
    if (capture_ && !(held & Qt::LeftButton) && !leftRelease) capture_ = nullptr;
    // Buttons whose press never came here (a desktop hands a window no
    // release or drag of a press it did not see) route nothing.
    pressed_ &= held | e.button();
    if (e.type() == QEvent::MouseButtonPress) pressed_ |= e.button();
    const bool seen = e.type() == QEvent::MouseButtonRelease ? bool(pressed_ & e.button()) : bool(pressed_ & held);
    if (e.type() == QEvent::MouseButtonRelease) pressed_ &= ~e.button();
    // With no grab, Qt sends a move with no button held where the pointer
    // is, and drops releases and drags. Most moves are such hovers, so the
    // control under the pointer is looked up only for the others.
    QWidget* receiver = nullptr;
    if (seen) {
      receiver = capture_;
      if (!receiver) {
        receiver = window_.childAt(e.position().toPoint());
        if (!receiver) receiver = &window_;
        if (e.type() == QEvent::MouseButtonPress && e.button() == Qt::LeftButton) capture_ = receiver;
      }
    }
    if (leftRelease) capture_ = nullptr;
    qt_button_down = receiver;
  }

  QWidget& window_;
  QPointer<QWindow> native_;
  QPointer<QWidget> capture_;
  Qt::MouseButtons pressed_;  // held buttons whose press came here
};

}  // namespace

void RouteMouse(QWidget& window) { new MouseRouter(window); }
