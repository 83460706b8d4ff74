// For a control that holds a left press of its own (a slider paging or
// dragging its thumb, a list picking with the held button, a scroll bar
// stepping): says when the program can know that the left button is up
// although its release never reached the control (the window hidden, another
// program took the pointer). Without this, such a control keeps acting on a
// press the user has long let go of.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

class LeftButtonWatch : public QObject {
 public:
  // Watches for `control`, which must outlive the watch (a member of it, say).
  // `released` runs once per Arm(), at the first of:
  // - the control hidden (also with its window), or its window deactivated;
  // - any mouse or wheel event reaching the control's window with the left
  //   button up, wherever in the window it lands and whichever control it
  //   goes to (a move with no button held does not reach the control itself,
  //   so the window's own events are watched). The left release itself is not
  //   one of them: it goes to the control holding the press, which ends the
  //   press its own way.
  LeftButtonWatch(QWidget& control, std::function<void()> released);
  ~LeftButtonWatch() override;
  LeftButtonWatch(const LeftButtonWatch&) = delete;
  LeftButtonWatch& operator=(const LeftButtonWatch&) = delete;

  // From the left press the control takes on; again after a fresh press.
  void Arm();
  // The press ended the ordinary way: nothing more to watch.
  void Disarm();
  bool Armed() const { return armed_; }

  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Released();

  QWidget& control_;
  std::function<void()> released_;
  QPointer<QWindow> window_;  // the control's native window while armed
  bool armed_ = false;
};
