// Feeds the real window a stream of user actions (action.h), offscreen,
// through the entry points a desktop uses: mouse events enter at Qt's
// window-system entry (so Qt's implicit grab, double-click detection and
// routing to the widget under the pointer all take part), keys go to the
// control they are meant for, clicks on controls are made with the pointer.
// Each Driver starts from the program's initial state.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "action.h"
#include "test_application.h"
#include "unit1.h"

class QSlider;
class QWidget;
class TTrackBar;

namespace stream {

// One input the driver hands the window, as the desktop would: what the
// models of the controls (models.h) are driven by. Told before it is sent.
struct Input {
  enum Type {
    Mouse,        // a press, release or move (type) at `at`
    Wheel,        // one notch at `at`: +1 away from the user, -1 towards
    Key,          // a key press and release sent to `target` (a typed letter: `text`)
    ThumbDrag,    // the thumb of slider `target` dragged straight to `value`
    CaptureLost,  // every held button counts as up, no release sent
    Reader,       // a screen reader's `action` on `target` (Pick's entry, Value's value: `value`)
  } what = Mouse;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  Qt::MouseButtons held;  // after the event
  QPoint at;              // in the window's coordinates
  int notch = 0;
  int key = 0;
  QString text;  // Key: the letter typed, empty for the other keys
  // A typed letter that comes within the application's keyboard input
  // interval of the letter typed to the same target before it (never near
  // the interval's end: the driver waits that out).
  bool continues = false;
  Qt::KeyboardModifiers modifiers;
  QWidget* target = nullptr;
  int value = 0;
  ReaderAction action = ReaderAction::Press;
};

// The application object every program using the driver needs, made before
// any Driver.
using Application = TestApplication;

// One mouse event at `local` (relative to `target`, anywhere) through Qt's
// window-system entry for target's window, as a desktop delivers it
// (mouse_driver.h). `held` are the buttons down after the event. Every event
// moves the input clock by 1 ms; a press that is not quick moves it past the
// double-click time first.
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
  //   coordinates, at the place, or here (the pointer stays there). A press of a button already held
  //   is preceded by its release, since a device cannot press it twice. A
  //   quick press comes within the double-click time of the previous press;
  //   any other press comes long after it.
  // - Tool, and colours / Eraser / Clear by mouse: the pointer moves to the
  //   control and clicks it with the left button, whatever else is held, as
  //   a user would; while a drag holds the mouse, that click goes where Qt
  //   sends it. A list's entry is clicked where it stands, in the middle of
  //   the part that shows (all of it, or a strip); when none of it shows,
  //   the pointer first goes over the list's rows and turns the wheel a notch
  //   at a time towards it until some of it shows (or a notch scrolls no
  //   more).
  // - Colours by keys: arrow, Home and End keys to the list until the entry
  //   is highlighted; Eraser / Clear by keys: Space on the button.
  // - Slider: by keys, arrow keys until the value; by drag, the thumb taken
  //   straight to the value; by click, one left click on the groove on the
  //   value's side of the thumb (on the thumb when it is there).
  // - Resize: the window's client area becomes x by y.
  // - LoseCapture: every held button counts as up from now on, with no
  //   release delivered.
  // - Close: the window closes.
  // - Key: the key pressed and let go on the control with the keyboard
  //   focus (the window when none has it).
  // - Wheel: one event per notch at the pointer, as a wheel mouse sends
  //   them.
  // - Hold: the pointer moves to the slider's groove (at the centre of the
  //   thumb the slider would have at the value), the left button is pressed
  //   there, held for the milliseconds while the window runs, and let go.
  //   The driver's sliders repeat a held groove after 20 ms and every 2 ms
  //   (the program's wait 500 and 50): only the steps matter here.
  // - Type: the letters, one key each, to the control with the keyboard
  //   focus (the window when none has it). A letter typed to a control within
  //   the keyboard input interval of the one before goes on with the same
  //   search; the driver keeps a letter from coming near the interval's end
  //   (it waits past it), so whether it goes on is never in doubt.
  // - Wait: the window runs for the milliseconds, no input coming.
  // - Strip: the pointer goes over the list's rows and turns the wheel a
  //   notch at a time towards the list's end until it is there (or a notch
  //   scrolls no more), then clicks the left button in the middle of the
  //   strip below the last row (where none shows, on the rows' bottom edge).
  // - Reader: the action through the control's accessibility interface, as
  //   the desktop's bridge calls it: a press, toggle or focus action of the
  //   control's, the toggle of the list entry's own, or the slider's value
  //   set.
  // - BarHold: the pointer moves to the list's scroll bar, where the middle
  //   of its handle would stand with the row on top (within what the list
  //   can scroll to), the left button is pressed there, held for the
  //   milliseconds while the window runs, and let go. The driver's lists,
  //   like its sliders, repeat a held press after 20 ms and every 2 ms.
  void Perform(const Action& a);
  void Run(const Stream& s) {
    for (const Action& a : s) Perform(a);
  }

  // Where the pointer is, in picture coordinates, and the buttons held.
  QPoint Pointer() const { return pointer_; }
  Qt::MouseButtons Held() const { return held_; }

  // Told of every input before it is sent (one at a time; none to stop).
  void SetObserver(std::function<void(const Input&)> observer) { observer_ = std::move(observer); }

 private:
  void Mouse(QEvent::Type type, Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers, bool quick = false);
  void MoveTo(QPoint picturePos, std::uint8_t modifiers = 0);
  void Press(Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers, bool quick);
  void Release(Qt::MouseButton b, QPoint picturePos, std::uint8_t modifiers);
  void ClickOn(QWidget* w, QPoint local);
  void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Wheel(int notches);
  // The pointer to `p`, the left button pressed there, held for `ms` while
  // the window runs, and let go.
  void HoldLeft(QPoint p, int ms);
  void HoldGroove(TTrackBar* bar, int value, int ms);
  void ClickStrip(class TColorListBox* list);
  void HoldBar(class TColorListBox* list, int top, int ms);
  void Read(Control control, ReaderAction action, int argument);
  void Type(QWidget* target, std::string_view letters);
  // Wheel notches over the list's rows until some of `row` shows.
  void WheelIntoView(class TColorListBox* list, int row);
  void Tell(const Input& in) {
    if (observer_) observer_(in);
  }
  void PickColor(class TColorListBox* list, int index, Via via);
  void MoveSlider(class TTrackBar* bar, int value, SliderVia via);
  QPoint ToPicture(const QWidget* w, QPoint local) const;
  // Where a spot lies, in the window's coordinates; where a place, or a
  // mouse action, is, in the picture's.
  QRect SpotRect(const Spot& s) const;
  QPoint PlacePoint(const Place& p) const;
  QPoint Where(const Action& a) const;

  std::unique_ptr<TForm1> form_;
  QPoint pointer_;
  Qt::MouseButtons held_;
  bool closed_ = false;
  std::function<void(const Input&)> observer_;
  QElapsedTimer clock_;
  std::map<const QWidget*, qint64> lastTyped_;  // when each control got its last typed letter
};

}  // namespace stream
