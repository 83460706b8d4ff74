/*
 * The control's own filter catches hiding and deactivation, while its native window's filter
 * catches mouse and wheel events. The first event that ends the hold disarms the watch, then runs
 * the callback. No event is consumed.
 */
#include "controls/leftbuttonwatch.h"

#include <QSinglePointEvent>
#include <QWidget>
#include <QWindow>

LeftButtonWatch::LeftButtonWatch(QWidget& control, std::function<void()> released)
    : control_(control), released_(std::move(released)) {
  control_.installEventFilter(this);
}

LeftButtonWatch::~LeftButtonWatch() {
  Disarm();
  control_.removeEventFilter(this);
}

void LeftButtonWatch::Arm() {
  Disarm();
  armed_ = true;
  // Every mouse event of the window passes its native window first, whichever
  // widget Qt then hands it to.
  window_ = control_.window()->windowHandle();
  if (window_) window_->installEventFilter(this);
}

void LeftButtonWatch::Disarm() {
  armed_ = false;
  // Null when never armed, already disarmed, or the native window was destroyed meanwhile.
  if (window_) window_->removeEventFilter(this);
  window_ = nullptr;
}

void LeftButtonWatch::Released() {
  // Disarming first limits this to one callback per Arm() and lets the callback arm again.
  Disarm();
  released_();
}

bool LeftButtonWatch::eventFilter(QObject* watched, QEvent* e) {
  if (!armed_) return false;
  if (watched == &control_) {
    if (e->type() == QEvent::Hide || e->type() == QEvent::WindowDeactivate) Released();
    return false;
  }
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
      const auto* pointer = static_cast<const QSinglePointEvent*>(e);
      const bool leftRelease = e->type() == QEvent::MouseButtonRelease && pointer->button() == Qt::LeftButton;
      // A move with only the right button held ends the watch; a right release with left still
      // held does not.
      if (!(pointer->buttons() & Qt::LeftButton) && !leftRelease) Released();
      break;
    }
    default: break;
  }
  return false;
}
