/*
 * Turns positions in a widget into window and screen positions and hands them, with a running time
 * stamp, to Qt; the driver's methods update the held buttons first and then share one sending
 * path.
 */
#include "mouse_driver.h"

#include <QtTest/qtestmouse.h>
#include <QWindow>

namespace {
std::uint64_t g_clock = 1'000'000;
}  // namespace

int AdvanceInputClock(std::uint64_t ms) {
  g_clock += ms;
  // 2147483647 is followed by 0, so the int never turns negative.
  return static_cast<int>(g_clock % (std::uint64_t(1) << 31));
}

void SendMouseEvent(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF local,
                    Qt::KeyboardModifiers modifiers, std::uint64_t ms) {
  QWidget* top = target->window();
  // Null until the window has a native handle, which showing it creates.
  QWindow* window = top->windowHandle();
  const QPointF inWindow = target->mapTo(top, local);
  const QPointF global = window->mapToGlobal(inWindow);
  qt_handleMouseEvent(window, inWindow, global, held, button, type, modifiers, AdvanceInputClock(ms));
}

MouseDriver::MouseDriver(QWidget* target) : target_(target) {}

void MouseDriver::Press(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  held_ |= b;
  Send(QEvent::MouseButtonPress, b, p, m);
}

void MouseDriver::Release(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  // Cleared before sending, as the event carries the state after the release.
  held_ &= ~b;
  Send(QEvent::MouseButtonRelease, b, p, m);
}

void MouseDriver::Move(QPointF p, Qt::KeyboardModifiers m) { Send(QEvent::MouseMove, Qt::NoButton, p, m); }

void MouseDriver::Send(QEvent::Type type, Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m) {
  SendMouseEvent(target_, type, b, held_, p, m, std::uint64_t(step_));
}
