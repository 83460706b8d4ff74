// Small models of the window's controls and of its drawing state, written
// from how they are meant to behave (not from their code), driven by the
// same inputs as the window (the driver's Input) and compared with the real
// ones after every action. Each model keeps every piece of state it
// predicts; what it takes from the controls is their fixed geometry (where a
// control, a row, a thumb or a scroll bar's part lies for a given value) and,
// where the timing is the window's own (held repeats, the picture's reports),
// the moment a predicted step comes, which it then checks against its rule.
//
// - Where input goes. Controls with windows of their own (lists, push
//   buttons, sliders) lie above those without (picture, tool buttons,
//   labels); among the latter a later one lies above an earlier one. A press
//   or release at a new place is preceded by a move there; a move to where
//   the pointer is is none. The release of a button whose press the window
//   never got, and a drag with only such buttons held, go nowhere. Every
//   other event goes where the left press went, while that press stands (a
//   left press captures), else to the control under the pointer. A button's
//   press stands until its release, or, the release gone elsewhere, until
//   the first event that shows the button up or the next press of the same
//   button. Within a list, a press lands on its rows, its scroll bar or its
//   frame, and a left capture keeps to that part.
// - The left button known to be up: the left's press over without its
//   release ends every hold a left press started (a list's picking, its
//   scroll bar's steps, a slider's paging or thumb). (A wheel event shows the
//   buttons held, as a mouse event does.)
// - The picture: each press that goes to it, of any button, gives one
//   Image1MouseDown, each release one Image1MouseUp, each move one
//   Image1MouseMove (also with no button held), at the pointer's position in
//   the picture's pixels (kept within -32768..32767); but a move goes
//   unreported when it is at the position of the picture's event just before
//   it, the window's previous event having gone to the picture too.
// - Each colour list: a single-selection list showing whole rows from its top
//   row on (where the list lays each row out, as many whole ones as its
//   viewport holds, counted on the rows as shown, a strip of the next). The highlighted entry and the entry
//   with the focus frame are one whenever an entry is highlighted, and the
//   frame is on the first entry while none is. A left press on a row
//   highlights it where it stands; while the left button holds the list,
//   moving over a row, or a wheel notch bringing one under the pointer,
//   highlights it; a left press on the rows' area (a row, or the strip
//   below the last one that shows once the list is at its end) that has
//   changed no highlight, nor has anything since, clicks at its release
//   over that area. Keys: Up, PageUp, Home up from the frame
//   (1, a page of the rows shown whole less one, to the first); Down,
//   PageDown, End down; Space highlights the frame's entry. Typed letters
//   search: within the keyboard interval of the letter before they add to
//   the search text, else they start it anew; each letter highlights the
//   first entry whose name starts with the text, ignoring case, from the
//   frame's entry on (from the one after it when the search starts anew or
//   repeats one letter) round to it, and nothing when none does. Every change
//   clicks once. After each key, and each typed letter, the list scrolls just
//   far enough to show the frame's entry whole. The mouse never scrolls the
//   list but through the wheel and the scroll bar: a wheel notch over the
//   rows or the bar scrolls by the application's wheel lines (at most the
//   rows shown whole); on the bar a left press on an arrow steps a row, on
//   the page area above or below the handle a page of the rows shown whole,
//   at once and then again now and then while held, as long as the pointer
//   was inside that part at the last move; a move out stops the steps, a
//   move back in steps at once and starts them again. A page area pages
//   only towards the pointer, the handle never passing it: a page is taken
//   only while the pointer lies on the page area held, beyond the handle,
//   and where it leaves the handle short of the pointer or under it (when
//   the held pages come is not modelled); so a press held still pages until
//   the handle reaches the pointer and waits there, and pages on when the
//   pointer moves on beyond the handle. The handle taken by
//   the left button follows the pointer held where it was taken. Other
//   buttons do nothing on the bar. Selected is the highlighted entry's
//   colour, else the stored one.
// - Each slider: arrow keys step by 1 (Right and Up add), page keys by 2
//   (PageUp adds), Home and End go to the ends, a wheel notch by 2 (away from
//   the user adds), a thumb dragged goes where it is taken; a left press on
//   the groove (judged by where the model's thumb stands) pages by 2 towards
//   the pointer at once, and while held goes on paging along that grid as
//   long as the next value's thumb centre has not passed the pointer (when
//   it steps is not modelled), also after the release was lost, until the
//   left button is known to be up or a key reaches the slider (any but Tab
//   and Shift+Tab without Ctrl or Alt, which move the focus on; a typed
//   letter too); values stay in 1..50. A thumb dragged with
//   the mouse follows the pointer, held where it was taken: each new value is
//   one whose thumb lies nearest (to a pixel) to where the pointer puts it.
//   OnChange fires once per new value, never otherwise.
// - The push buttons: a left press on a button (where the style puts its
//   bevel) holds it, and its release over the bevel clicks it; a key that
//   clicks (Space, Return, Enter, the keypad's Enter) clicks the button it
//   goes to once. A held press ends, clicking nothing, at a release
//   elsewhere, when the left button is known to be up, when the button is
//   clicked otherwise, and when the focus leaves it (Tab and Shift+Tab
//   without Ctrl or Alt, the arrow keys: a push button walks the focus
//   on). The clear button clicked makes a black brush, the eraser a black
//   pen as wide as the eraser-width slider and a black brush.
// - A screen reader's actions do what the user's own do: a tool button's
//   press or toggle is a left click released over it, a push button's press
//   a click, a list entry's toggle a pick as the keys make it (and the list
//   scrolled as they scroll it), a slider's value set a thumb dragged there,
//   a focus action the focus taken, as by Tab.
// - The tool buttons: a left press and its release over the same button put
//   it down and the others up, and select its tool. In every grabbed frame
//   exactly one button looks down, the model's, and the others look up
//   (each as the style draws a button that is on, or raised, at the
//   button's device pixel ratio); the one down, while the left press that
//   went to it holds it with the pointer over it, as the style draws a
//   button that is on and pressed.
// - The drawing state (the program's, not a control's), from the picture's
//   events as the model predicts them: every press starts a drag (the
//   freehand pen moves the pen position there; the other tools take the
//   picture as the snapshot and the press point as the anchor), every move
//   during a drag moves the pen position (the freehand pen: to the pointer;
//   the line tool: to the anchor), every release ends the drag. Each event
//   is taken in when the picture reports it (so that what it drew is judged
//   on the picture as it then is), and one the picture never reports when
//   the action ends. A pen list click sets the pen's colour to the list's
//   Selected, a fill list click the brush's; each new value of the pen-width
//   slider a white pen of that width; the eraser a black pen as wide as the
//   eraser-width slider and a black brush; clear a black brush.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStyle>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "driver.h"
#include "graphics/canvas.h"
#include "graphics/color.h"

class QScrollBar;
class TButton;
class TColorListBox;
class TSpeedButton;
class TTrackBar;

namespace stream {

// The drawing state as the models predict it.
struct DrawingModel {
  bool drawing = false;
  int x0 = 0, y0 = 0;
  TRezim rezim = reCiara;
  graphics::TPoint penPos{0, 0};
  graphics::TPoint penPosBefore{0, 0};  // before the latest move the picture delivered
  graphics::TColor penColor = graphics::clBlack;
  int penWidth = 1;
  graphics::TColor brushColor = graphics::clBlack;
  bool snapshotTaken = false;
  std::vector<graphics::Pixel> snapshot;  // the picture at the last press that took one
};

class Models {
 public:
  // Watches `form` (as the driver made it, in its initial state) from now on.
  explicit Models(TForm1& form);

  // Every input, as the driver tells it.
  void Observe(const Input& in);
  // Compares the controls and the drawing state with the models; the faults
  // found since the last call.
  std::vector<std::string> Check();

  // The predicted drawing state, as of the last of the picture's events
  // taken in (for the checks of what a move draws).
  const DrawingModel& Drawing() const { return drawing_; }

 private:
  enum class ListPart { Rows, Bar, Frame };
  struct List {
    List(TColorListBox* l, graphics::TColor s, int h);
    TColorListBox* list;
    QScrollBar* bar;
    graphics::TColor stored;
    int highlighted;
    int top = 0;                 // the first row in view
    std::deque<int> scrollsDue;  // top rows the list is to scroll to, in order
    bool tracking = false;
    bool clickOnRelease = false;
    int expectedClicks = 0;
    int clicks = 0;
    QString search;  // the typed search text
    // The scroll bar's left press: the part held, whether it steps while
    // held, where the pointer took the handle.
    QStyle::SubControl barPart = QStyle::SC_None;
    bool stepping = false;
    int grabOffset = 0;
    bool dragDue = false;       // the handle is to follow the pointer
    bool handleEnding = false;  // by a release not yet delivered (a move may come first)
    int pointerY = 0;           // where the pointer holding the handle is, in the bar
    QPoint barPointer;          // where the pointer holding an arrow or a page area is, in the bar
  };
  struct Bar {
    Bar(TTrackBar* b, int v) : bar(b), value(v) {}
    TTrackBar* bar;
    int value;
    std::deque<int> expected;  // changes due, in order
    int pagingDirection = 0;   // while a held press on the groove pages
    int pointerX = 0;          // the pointer holding the groove or the thumb, in the slider
    int grabOffset = 0;        // where on the thumb a mouse drag holds it
    bool dragging = false;     // the thumb is held by the mouse
    bool dragEnding = false;   // by a release not yet delivered (a move may come first)
    int valueChanges = 0, onChanges = 0;
  };

  struct Push {
    explicit Push(TButton* b) : button(b) {}
    TButton* button;
    bool held = false;  // by a left press of the mouse
    int expectedClicks = 0, clicks = 0;
  };

  // One of the picture's events: Image1MouseDown, Image1MouseMove or
  // Image1MouseUp, with its button (none for a move) and position.
  struct PictureEvent {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
    friend bool operator==(const PictureEvent&, const PictureEvent&) = default;
  };

  void Route(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at);
  // The event shows `held` held: the presses of the other buttons are over.
  void ShowsHeld(Qt::MouseButtons held);
  void PressOver(Qt::MouseButton button);
  void LeftKnownUp();
  QWidget* Under(QPoint at) const;
  // The picture's events and the drawing state they make.
  void ToPicture(QEvent::Type type, Qt::MouseButton button, QPoint at);
  void OnPictureEvent(const PictureEvent& got);
  void TakeIn(const PictureEvent& e);
  void PictureDown(int x, int y);
  void PictureMove(int x, int y);
  // Lists.
  ListPart PartAt(const List& l, QPoint at) const;
  // Where row `row` lies in the list's viewport with `top` the first row in
  // view, as the list lays its rows out.
  QRect RowRect(const List& l, int top, int row) const;
  bool ShownWhole(const List& l, int top, int row) const;
  // The rows shown whole, counted from the top row in view.
  int WholeRows(const List& l) const;
  int LastTop(const List& l) const;
  int RowAt(const List& l, QPoint at) const;
  void ToList(List& l, ListPart part, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at);
  void ToListBar(List& l, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at);
  void ListKey(List& l, int key);
  void Typed(List& l, QChar letter, bool continues);
  void Pick(List& l, int row);
  void ListClicks(List& l);
  void ScrollTo(List& l, int top);
  void Reveal(List& l, int row);
  int BarStep(const List& l) const;
  // The top row the held arrow or page area steps to next.
  int NextStep(const List& l) const;
  bool Paging(const List& l) const;
  // Whether the page area held may page: the pointer lies on it, beyond the
  // handle, and the next page leaves the handle short of the pointer or
  // under it.
  bool PageReaches(const List& l) const;
  // A step of the held arrow, or of the page area where it may page.
  void StepBar(List& l);
  QRect BarPart(const List& l, int top, QStyle::SubControl part) const;
  // Whether the handle at `top` lies as near (to a pixel) to where the
  // pointer holding it puts it as any top row's.
  bool HandleNearPointer(const List& l, int top) const;
  void OnTopChange(List& l, int top);
  // Sliders.
  void ToBar(Bar& b, QEvent::Type type, Qt::MouseButton button, QPoint at);
  void BarTo(Bar& b, int value);
  void BarValue(Bar& b, int value);
  int ThumbCentre(const Bar& b, int value) const;
  QRect Thumb(const Bar& b, int value) const;
  bool MayPage(const Bar& b, int next) const;
  void OnBarChange(Bar& b);
  // Push buttons.
  void ToPush(Push& p, QEvent::Type type, Qt::MouseButton button, QPoint at);
  void PushKey(Push& p, int key, Qt::KeyboardModifiers modifiers);
  void PushClicked(Push& p);
  void ToolClicked(TSpeedButton* tool);
  void Read(const Input& in);
  void EndDrags();
  void CheckDrawing();
  void CheckToolLooks();
  void Fault(std::string what) { faults_.push_back(std::move(what)); }

  TForm1& form_;
  QObject context_;
  List lists_[2];
  Bar bars_[2];
  Push pushes_[2];
  QPoint last_{-1000000, -1000000};
  // For each held button whose press the window got, where the press went
  // (null: the window itself). The left's is the left capture.
  std::map<Qt::MouseButton, QWidget*> presses_;
  ListPart capturePart_ = ListPart::Frame;  // while a list holds the capture: the part pressed
  QWidget* toolPressed_ = nullptr;
  TSpeedButton* toolDown_;
  std::deque<PictureEvent> pictureDue_;  // predicted, not yet reported by the picture
  bool previousToPicture_ = false;       // the window's previous mouse event went to the picture
  QPoint pictureLast_;                   // where the picture's previous event was
  DrawingModel drawing_;
  std::vector<std::string> faults_;
};

}  // namespace stream
