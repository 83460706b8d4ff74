#include "mouse_driver.h"

#include <QWindow>
#include <QtTest/qtestmouse.h>

namespace {
// One clock for all drivers: Qt remembers the time of the last press across
// windows, and time must never run backwards for it.
int g_clock = 1'000'000;
}  // namespace

MouseDriver::MouseDriver(QWidget* target) : target_(target) {}

void MouseDriver::Press(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  held_ |= b;
  Send(QEvent::MouseButtonPress, b, p, m);
}

void MouseDriver::Release(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  held_ &= ~b;
  Send(QEvent::MouseButtonRelease, b, p, m);
}

void MouseDriver::Move(QPointF p, Qt::KeyboardModifiers m) { Send(QEvent::MouseMove, Qt::NoButton, p, m); }

void MouseDriver::Send(QEvent::Type type, Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  QWidget* top = target_->window();
  QWindow* window = top->windowHandle();
  const QPointF local = target_->mapTo(top, p);
  const QPointF global = window->mapToGlobal(local);
  g_clock += step_;
  qt_handleMouseEvent(window, local, global, held_, b, type, m, g_clock);
}
