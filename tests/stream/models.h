// Small models of the window's controls, written from how the controls are
// meant to behave (not from their code), driven by the same inputs as the
// window (the driver's Input) and compared with the real controls after every
// action:
//
// - Where input goes. Controls with windows of their own (lists, push
//   buttons, sliders) lie above those without (picture, tool buttons,
//   labels); among the latter a later one lies above an earlier one. A left
//   press captures for the control it lands on until the left release; any
//   other press captures nothing, so while no left capture holds, every
//   event goes to the control under the pointer. A press or release at a new
//   place is preceded by a move there. The release of a button whose press
//   the window never saw, and a drag with only such buttons, go nowhere.
// - The picture: every press that goes to it gives one Image1MouseDown,
//   whatever other button is held.
// - Each colour list: a single-selection list. The highlighted entry and the
//   entry with the focus frame are one whenever an entry is highlighted, and
//   the frame is on the first entry while none is. A left press on a row
//   highlights it; while the left button holds the list, moving over a row,
//   or a wheel notch bringing one under the pointer, highlights it; the
//   release clicks once more only when the press was on the entry already
//   highlighted and nothing changed the highlight since, and it happens over
//   the rows. Keys: Up, PageUp, Home up from the frame (1, a page of the rows
//   shown whole less one, to the first); Down, PageDown, End down; Space
//   highlights the frame's entry. Every change clicks once. Selected is the
//   highlighted entry's colour, else the stored one; each click leaves the
//   pen (ColorListBox1) or brush (ColorListBox2) at Selected.
// - Each slider: arrow keys step by 1 (Right and Up add), page keys by 2
//   (PageUp adds), Home and End go to the ends, a wheel notch by 2 (away from
//   the user adds), a thumb dragged goes where it is taken; a left press on
//   the groove pages by 2 towards the pointer at once, and while held goes on
//   paging along that grid as long as the next value's thumb centre has not
//   passed the pointer (when it steps is not modelled); values stay in
//   1..50. A thumb dragged with the mouse follows the pointer, held where it
//   was taken: each new value is one whose thumb lies nearest (to a pixel)
//   to where the pointer puts it. OnChange fires once per new value, never
//   otherwise.
// - The tool buttons: a left press and its release over the same button put
//   it down and the others up. In every grabbed frame exactly one button
//   looks down (the style's look of a button that is on), the model's, and
//   the others look up.
#pragma once

#include <QObject>
#include <QPoint>
#include <deque>
#include <string>
#include <vector>

#include "driver.h"
#include "graphics/color.h"

class TColorListBox;
class TSpeedButton;
class TTrackBar;

namespace stream {

class Models {
 public:
  // Watches `form` (as the driver made it, in its initial state) from now on.
  explicit Models(TForm1& form);

  // Every input, as the driver tells it.
  void Observe(const Input& in);
  // Compares the controls with the models; the faults found since the last
  // call.
  std::vector<std::string> Check();

 private:
  struct List {
    List(TColorListBox* l, graphics::TColor s, int h) : list(l), stored(s), highlighted(h) {}
    TColorListBox* list;
    graphics::TColor stored;
    int highlighted;
    bool tracking = false;
    bool clickOnRelease = false;
    int expectedClicks = 0;
    int clicks = 0;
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

  void Route(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at);
  QWidget* Under(QPoint at) const;
  void ToList(List& l, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at);
  void ListKey(List& l, int key);
  void Pick(List& l, int row);
  int RowAt(const List& l, QPoint at) const;
  void ToBar(Bar& b, QEvent::Type type, Qt::MouseButton button, QPoint at);
  void BarTo(Bar& b, int value);
  int ThumbCentre(const Bar& b, int value) const;
  QRect Thumb(const Bar& b, int value) const;
  bool MayPage(const Bar& b, int next) const;
  void OnBarChange(Bar& b);
  void EndDrags();
  void CheckToolLooks();
  void Fault(std::string what) { faults_.push_back(std::move(what)); }

  TForm1& form_;
  QObject context_;
  List lists_[2];
  Bar bars_[2];
  QPoint last_{-1000000, -1000000};
  Qt::MouseButtons pressed_;  // held buttons whose press the window saw
  bool captured_ = false;
  QWidget* capture_ = nullptr;  // while captured_: the control, or null for the window itself
  QWidget* toolPressed_ = nullptr;
  TSpeedButton* toolDown_;
  int expectedDowns_ = 0, downs_ = 0;
  std::vector<std::string> faults_;
};

}  // namespace stream
