// Feeds the real window a stream of user actions (action.h), offscreen,
// through the entry points a desktop uses: mouse events enter at Qt's
// window-system entry (so Qt's implicit grab, double-click detection and
// routing to the widget under the pointer all take part), keys go to the
// control they are meant for, clicks on controls are made with the pointer.
// Each Driver starts from the program's initial state.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <memory>
#include <string>

#include "action.h"
#include "unit1.h"

class QWidget;

namespace stream {

// The application object every program using the driver needs, made before
// any Driver: the offscreen platform unless QT_QPA_PLATFORM names another, a
// private runtime directory when there is none (Qt warns otherwise), and
// motion compression off as in the program, so that every move is delivered.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  std::string runtimeDir_;
  std::unique_ptr<QApplication> app_;
};

// One mouse event at `local` (relative to `target`, anywhere) through Qt's
// window-system entry for target's window, as a desktop delivers it. `held`
// are the buttons down after the event. Every event moves a clock shared by
// all windows (Qt keeps the time of the last press across windows) by 1 ms;
// a press that is not quick moves it past the double-click time first.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint local,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool quick = false);

class Driver {
 public:
  // The drawing state reset, a new window shown and exposed, the pointer
  // parked beside the picture at (-100, -10) with no button held.
  Driver();
  // Closes and deletes the window as it stands, also in the middle of a drag.
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  TForm1& Form() { return *form_; }
  bool Closed() const { return closed_; }

  // Does `a` the way a user would, then lets Qt finish what it started
  // (posted events, repaints). After Close it does nothing.
  //
  // - Press / Release / Move / MoveBy: the pointer's event at the picture
  //   coordinates (the pointer stays there). A press of a button already held
  //   is preceded by its release, since a device cannot press it twice. A
  //   quick press comes within the double-click time of the previous press;
  //   any other press comes long after it.
  // - Tool, and colours / Eraser / Clear by mouse: the pointer moves to the
  //   control (to the entry, scrolled into view, for a list) and clicks it
  //   with the left button, whatever else is held, as a user would; while a
  //   drag holds the mouse, that click goes where Qt sends it.
  // - Colours by keys: arrow, Home and End keys to the list until the entry
  //   is highlighted; Eraser / Clear by keys: Space on the button.
  // - Slider: by keys, arrow keys until the value; by drag, the thumb taken
  //   straight to the value; by click, one left click on the groove on the
  //   value's side of the thumb (on the thumb when it is there).
  // - Resize: the window's client area becomes x by y.
  // - LoseCapture: every held button counts as up from now on, with no
  //   release delivered.
  // - Close: the window closes.
  void Perform(const Action& a);
  void Run(const Stream& s) {
    for (const Action& a : s) Perform(a);
  }

  // Where the pointer is, in picture coordinates, and the buttons held.
  QPoint Pointer() const { return pointer_; }
  Qt::MouseButtons Held() const { return held_; }

 private:
  void Mouse(QEvent::Type type, Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers, bool quick = false);
  void MoveTo(QPoint picturePos, std::uint8_t modifiers = 0);
  void Press(Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers, bool quick);
  void Release(Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers);
  void ClickOn(QWidget* w, QPoint local);
  void PickColor(class TColorListBox* list, int index, Via via);
  void MoveSlider(class TTrackBar* bar, int value, SliderVia via);
  QPoint ToPicture(const QWidget* w, QPoint local) const;

  std::unique_ptr<TForm1> form_;
  QPoint pointer_;
  Qt::MouseButtons held_;
  bool closed_ = false;
};

}  // namespace stream
