// Mouse input for tests, sent through Qt's window-system entry point the way
// a desktop delivers it: Qt's implicit grab, its double-click detection and
// its routing to the child under the pointer all take part, exactly as for a
// real mouse. The target's window must be shown.
#pragma once

#include <QEvent>
#include <QPointF>
#include <QWidget>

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
