// The colour list: an owner-drawn list of the 51 named colours, in the fixed
// order of graphics::NamedColors(), each row a swatch and the colour's
// identifier. Single selection, no sorting, vertical scrolling only.
//
// Each row is as high as the style's item size hint for its caption in the
// list's font, and is painted so (left, top, bottom: the row's edges, bottom
// excluded):
// - the whole row in Color(), or in the desktop's highlight colour when the
//   entry is selected;
// - the swatch, the box from (left + 3, top + 3) to (left + 3 + SwatchWidth(),
//   bottom - 3), right and bottom excluded, in the entry's colour, outlined
//   1 pixel black inside that box;
// - the caption from left + 36, vertically centred, in the desktop's
//   highlight-text colour when selected, its window-text colour otherwise,
//   cut off short of the row's outermost pixels where it is too long;
// - on the row with the focus frame, while the list has the focus, a dotted
//   1-pixel ring on the row's outermost pixels, black on a light row and
//   white on a dark one; every other pixel as without the focus.
//
// Selection: the highlighted entry and the entry with the focus frame are
// one and the same whenever an entry is highlighted; while none is, the
// frame is on the first entry. The user picks with the left button (the
// entry pressed, then each entry the held button moves over) and with keys
// while the list has the focus: Up, PageUp and Home move up from the entry
// with the frame (by 1, by a page, to the first), Down, PageDown and End
// down, Space highlights the entry with the frame; typing a caption's first
// letters highlights the next entry whose caption starts with them (Qt's
// keyboard search). Each of these keys, and each typed letter, then scrolls
// the list just far enough to show the entry with the frame whole. The
// mouse never scrolls the list under the pointer: a press, or a move with
// the left button held, highlights the row under the pointer where it
// stands, also a row only partly shown. The wheel scrolls; while the left
// button holds the list, the entry it brings under the pointer is
// highlighted. Left and Right change nothing. A page is the rows the list
// shows whole, less one. The left button's hold on the list (and on its
// scroll bar) ends at the left release, and when the window's router tells
// the list the left capture is lost without it (controls/mouserouter.h).
// The scroll bar has no menu, and only its left button acts. A left press
// on it beside the handle pages by whole pages (the rows shown whole) at
// once and, held, again after a first delay and then every interval,
// towards the pointer only: each page is taken only while the pointer lies
// on the page area pressed, beyond the handle, and where the page leaves
// the handle short of the pointer or under it. So the handle never passes
// the pointer; held still, the press waits once the handle is under it, and
// pages on when the pointer moves on beyond the handle. A press on an arrow
// steps a row, held likewise; a move off the part pressed stops the steps,
// a move back steps at once and goes on.
// Desktop colours (the entries', Color()'s, highlight and text) are those of
// the application's palette at the time of painting.
#pragma once

#include <QListWidget>

#include "graphics/color.h"

class TColorListBox : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(uint Selected READ Selected WRITE setSelected)
  Q_PROPERTY(uint Color READ Color WRITE setColor)
  Q_PROPERTY(int SwatchWidth READ SwatchWidth WRITE setSwatchWidth)

 public:
  explicit TColorListBox(QWidget* parent = nullptr);

  // The colour of the highlighted entry; while none is highlighted, the
  // stored selected colour (the last one given to setSelected, clBlack at
  // first).
  graphics::TColor Selected() const;
  // Stores `c` and highlights the first entry of that colour value, or none
  // when no entry has it. Raises no OnClick.
  void setSelected(graphics::TColor c);
  // The highlighted entry's index, -1 for none.
  int ItemIndex() const;
  // The index of the entry with the focus frame: the highlighted one, else 0.
  int FocusIndex() const;
  // Picks entry `row` (kept within the entries) as the keys do: highlighted,
  // framed and scrolled just far enough to show it whole; OnClick if the
  // highlight changed.
  void PickAsKeysDo(int row);

  // The list's background colour (desktop colours stay symbolic and follow
  // the palette); clWindow at first.
  graphics::TColor Color() const { return color_; }
  void setColor(graphics::TColor c);

  // Width of each row's swatch in pixels.
  int SwatchWidth() const { return swatchWidth_; }
  void setSwatchWidth(int w);

  // The delays of a held press on the scroll bar, in milliseconds: before
  // the first repeated step (500 at first) and between the later ones (50).
  void SetRepeatDelays(int firstMs, int nextMs);

  // Qt's search for typed letters, then the framed entry scrolled into view.
  void keyboardSearch(const QString& search) override;

 signals:
  // Once for every change of the highlighted entry made by the user with the
  // mouse, the keyboard or the wheel, and once at the release over the rows'
  // area (the rows, and the strip below the last one that shows once the
  // list is scrolled to its end) of every left press there that has changed
  // no highlight: a press on the entry already highlighted, or on the
  // strip, with nothing changing the highlight since. Presses on the scroll
  // bar, and releases outside the rows' area, click nothing. Never for a
  // change made by the program. Only the left button picks entries, and the
  // user cannot clear the highlight.
  void OnClick(QObject* Sender);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  // The user highlights `row` (and puts the frame on it); OnClick if the
  // highlight changed.
  void Pick(int row);
  // Raises the click when the highlight is no longer on entry `before`.
  void ClickIfChanged(int before);
  // While the left button holds the list: highlights the row under p.
  void TrackTo(QPoint p);
  void Press(QMouseEvent* e);
  // The entry under a point of the viewport, -1 for none.
  int RowAt(QPoint p) const;
  int PageRows() const;
  void ApplyColor();

  graphics::TColor selected_ = graphics::clBlack;
  graphics::TColor color_ = graphics::clWindow;
  int swatchWidth_ = 30;
  bool tracking_ = false;        // a left press in the list has not been released
  bool clickOnRelease_ = false;  // and it has changed no highlight
};
