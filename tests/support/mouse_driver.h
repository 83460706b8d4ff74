// Mouse input for tests, sent through Qt's window-system entry point the way
// a desktop delivers it: Qt's implicit grab, its double-click detection and
// its routing to the child under the pointer all take part, exactly as for a
// real mouse. The target's window must be shown.
#pragma once

#include <QEvent>
#include <QPointF>
#include <QWidget>
#include <cstdint>

// The clock of the input tests send, in milliseconds: one for every window of
// the process, since Qt keeps the time of the last press across windows and
// time must never run back for it. Moves it on by `ms` and gives the new time
// as Qt takes it (its timestamps are int: the 64-bit count modulo 2^31).
int AdvanceInputClock(std::uint64_t ms);

// One mouse event at `local` (relative to `target`'s top-left, anywhere, also
// outside its window) through Qt's window-system entry for target's window,
// `ms` after the previous input. `held`: the buttons down after the event.
void SendMouseEvent(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF local,
                    Qt::KeyboardModifiers modifiers, std::uint64_t ms);

// A mouse that keeps which buttons are held.
class MouseDriver {
 public:
  // Positions are relative to `target`'s top-left and may lie anywhere, also
  // outside its window.
  explicit MouseDriver(QWidget* target);

  void Press(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier);
  void Release(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier);
  void Move(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier);
  // The button counts as up from now on without its release reaching Qt, as
  // when another program takes the pointer while it is held.
  void Forget(Qt::MouseButton b) { held_ &= ~b; }
  // The button counts as held from now on without its press reaching Qt, as
  // when it went down outside the window.
  void HoldElsewhere(Qt::MouseButton b) { held_ |= b; }
  // Milliseconds between events; 1000 (the default) never makes a double
  // click, 10 does for two presses in a row.
  void SetStep(int ms) { step_ = ms; }
  Qt::MouseButtons Held() const { return held_; }

 private:
  void Send(QEvent::Type type, Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m);

  QWidget* target_;
  Qt::MouseButtons held_;
  int step_ = 1000;
};
