// The colour list: its entries, its selection, when it raises OnClick, and
// how it paints its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "control_parts.h"
#include "controls/tcolorlistbox.h"
#include "grab_pixels.h"
#include "mouse_driver.h"
#include "palette_scope.h"
#include "row_compare.h"
#include "unit1.h"

namespace {

TEST(ColorList, HoldsTheNamedColoursInOrder) {
  TColorListBox list;
  ASSERT_EQ(list.count(), graphics::kNamedColorCount);
  for (int i = 0; i < list.count(); ++i) {
    const graphics::NamedColor& nc = graphics::NamedColors()[std::size_t(i)];
    EXPECT_EQ(list.item(i)->text().toStdString(), nc.name);
    list.setSelected(nc.value);
    EXPECT_EQ(list.Selected(), nc.value) << nc.name;
  }
}

// Selected gives the highlighted entry's colour, else the stored colour.
TEST(ColorList, SelectedFallsBackToTheStoredColour) {
  TColorListBox list;
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_EQ(list.Selected(), graphics::clBlack);
  list.setSelected(graphics::clNone);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.Selected(), graphics::clNone);
  list.setSelected(graphics::clRed);
  EXPECT_EQ(list.ItemIndex(), 9);
  list.setSelected(graphics::RGBToColor(1, 2, 3));
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.Selected(), graphics::RGBToColor(1, 2, 3));
}

// A user's action on a list holding `start`, and the clicks it must raise.
struct ClickCase {
  const char* name;
  graphics::TColor start;
  std::function<void(TColorListBox&)> act;
  int clicks;
  graphics::TColor after;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

QPoint Row(TColorListBox& list, int i) { return RowPoint(list, i); }
void Click(TColorListBox& l, int i, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mouseClick(l.viewport(), Qt::LeftButton, m, Row(l, i));
}
void Key(TColorListBox& l, Qt::Key k) { QTest::keyClick(&l, k); }
// One notch of the wheel at `p` (down: towards the list's end), the left
// button held or not.
void Wheel(TColorListBox& l, QPoint p, bool down, Qt::MouseButtons held) {
  QWheelEvent e(p, l.viewport()->mapToGlobal(p), QPoint(), QPoint(0, down ? -120 : 120), held, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(l.viewport(), &e);
}

class ColorListClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ColorListClicks, RaiseOnClickAsTheUserActs) {
  TColorListBox list;
  list.resize(135, 132);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setSelected(GetParam().start);
  int clicks = 0;
  QObject::connect(&list, &TColorListBox::OnClick, [&](QObject* sender) {
    EXPECT_EQ(sender, &list);
    ++clicks;
  });
  GetParam().act(list);
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(list.Selected(), GetParam().after);
  // The frame is on the highlighted entry, or on the first with none.
  EXPECT_EQ(list.FocusIndex(), std::max(list.ItemIndex(), 0));
  EXPECT_EQ(list.currentRow(), list.FocusIndex());
}

using namespace graphics;

INSTANTIATE_TEST_SUITE_P(
    Actions, ColorListClicks,
    ::testing::Values(
        ClickCase{"ClickFromNoHighlight", clNone, [](TColorListBox& l) { Click(l, 2); }, 1, clGreen},
        ClickCase{"ClickOnAnotherEntry", clBlack, [](TColorListBox& l) { Click(l, 3); }, 1, clOlive},
        ClickCase{"ClickOnTheHighlightedEntry", clRed, [](TColorListBox& l) { Click(l, 9); }, 1, clRed},
        ClickCase{"CtrlClickKeepsTheHighlight", clRed, [](TColorListBox& l) { Click(l, 9, Qt::ControlModifier); }, 1,
                  clRed},
        ClickCase{"DoubleClickIsTwoClicks", clBlack,
                  [](TColorListBox& l) {
                    Click(l, 2);
                    QTest::mouseDClick(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 2));
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 2));
                  },
                  2, clGreen},
        ClickCase{"PressInsideReleasedOutsideChangingNothing", clBlack,
                  [](TColorListBox& l) {
                    QTest::mousePress(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 0));
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, 5));
                  },
                  0, clBlack},
        ClickCase{"RightClickPicksNothing", clBlack,
                  [](TColorListBox& l) { QTest::mouseClick(l.viewport(), Qt::RightButton, Qt::NoModifier, Row(l, 4)); },
                  0, clBlack},
        ClickCase{"ArrowKeys", clBlack,
                  [](TColorListBox& l) {
                    QTest::keyClick(&l, Qt::Key_Down);
                    QTest::keyClick(&l, Qt::Key_Down);
                  },
                  2, clGreen},
        ClickCase{"ArrowKeyAtTheTopChangesNothing", clBlack, [](TColorListBox& l) { QTest::keyClick(&l, Qt::Key_Up); },
                  0, clBlack},
        ClickCase{"CtrlSpaceKeepsTheHighlight", clRed,
                  [](TColorListBox& l) { QTest::keyClick(&l, Qt::Key_Space, Qt::ControlModifier); }, 0, clRed},
        // Keys, the wheel and moves while the left button holds the list:
        // the highlight and the frame go together, and the release adds a
        // click only when nothing changed the highlight since the press.
        ClickCase{"KeyWhileHeldOnTheHighlightedEntry", clRed,
                  [](TColorListBox& l) {
                    QTest::mousePress(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 9));
                    Key(l, Qt::Key_Down);
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 9));
                    Key(l, Qt::Key_Down);
                  },
                  2, clYellow},
        ClickCase{"EndWhileHeld", clBlack,
                  [](TColorListBox& l) {
                    QTest::mousePress(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 0));
                    Key(l, Qt::Key_End);
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
                  },
                  1, clForm},
        ClickCase{"MovesWhileHeldHighlightEachRow", clBlack,
                  [](TColorListBox& l) {
                    QTest::mousePress(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 0));
                    QTest::mouseMove(l.viewport(), Row(l, 1));
                    QTest::mouseMove(l.viewport(), Row(l, 2));
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, Row(l, 2));
                  },
                  2, clGreen},
        ClickCase{"WheelWhileHeldHighlightsTheRowItBrings", clBlack,
                  [](TColorListBox& l) {
                    const QPoint p = Row(l, 0);
                    QTest::mousePress(l.viewport(), Qt::LeftButton, Qt::NoModifier, p);
                    Wheel(l, p, true, Qt::LeftButton);
                    QTest::mouseRelease(l.viewport(), Qt::LeftButton, Qt::NoModifier, p);
                  },
                  1, clOlive},
        ClickCase{"WheelAloneOnlyScrolls", clBlack, [](TColorListBox& l) { Wheel(l, Row(l, 0), true, Qt::NoButton); },
                  0, clBlack},
        // With nothing highlighted the frame is on the first entry.
        ClickCase{"HomeWithNothingHighlighted", clNone, [](TColorListBox& l) { Key(l, Qt::Key_Home); }, 1, clBlack},
        ClickCase{"UpWithNothingHighlighted", clNone, [](TColorListBox& l) { Key(l, Qt::Key_Up); }, 1, clBlack},
        ClickCase{"PageUpWithNothingHighlighted", clNone, [](TColorListBox& l) { Key(l, Qt::Key_PageUp); }, 1, clBlack},
        ClickCase{"SpaceWithNothingHighlighted", clNone, [](TColorListBox& l) { Key(l, Qt::Key_Space); }, 1, clBlack},
        ClickCase{"DownWithNothingHighlighted", clNone, [](TColorListBox& l) { Key(l, Qt::Key_Down); }, 1, clMaroon},
        ClickCase{"DownAfterScrollingWithNothingHighlighted", clNone,
                  [](TColorListBox& l) {
                    l.scrollToItem(l.item(30));
                    Key(l, Qt::Key_Down);
                  },
                  1, clMaroon},
        ClickCase{"LeftAndRightChangeNothing", clRed,
                  [](TColorListBox& l) {
                    Key(l, Qt::Key_Left);
                    Key(l, Qt::Key_Right);
                  },
                  0, clRed},
        ClickCase{"ProgramSelectionRaisesNothing", clBlack,
                  [](TColorListBox& l) {
                    l.setSelected(clTeal);
                    l.setCurrentRow(4);
                  },
                  0, clNavy}),
    [](const ::testing::TestParamInfo<ClickCase>& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------
// Scrolling: the mouse never moves the list under the pointer; the keys and
// typing bring the entry with the frame into view just far enough.

// A list in the window's font, in a window with room beside it, sized so that
// its last row in view shows only its top third; which row that is follows
// from the list's geometry and its row height, which the font decides.
struct PartlyShownList {
  QWidget window;
  TColorListBox* list = new TColorListBox(&window);
  int rowHeight = 0;
  int wholeRows = 0;  // the rows shown whole, from the top
  int partlyShown = 0;
  PartlyShownList() {
    window.resize(400, 300);
    list->setFont(WindowFont());
    rowHeight = list->sizeHintForRow(0);
    list->resize(135, 4 * rowHeight + rowHeight / 3 + 2 * list->frameWidth());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    wholeRows = list->viewport()->height() / rowHeight;
    partlyShown = wholeRows;
    const QRect shown = ShownPartOfRow(*list, partlyShown);
    EXPECT_GT(shown.height(), 0);
    EXPECT_LT(shown.height(), rowHeight);
  }
  int TopRow() const { return list->verticalScrollBar()->value(); }
  bool ShownWhole(int row) const { return ShownPartOfRow(*list, row) == list->visualItemRect(list->item(row)); }
};

struct PartlyShownCase {
  const char* name;
  // What the hand does at `p`, a point on the partly shown row's strip.
  std::function<void(MouseDriver&, QPoint p)> act;
  int clicks;
};
void PrintTo(const PartlyShownCase& c, std::ostream* os) { *os << c.name; }

class PartlyShownRow : public ::testing::TestWithParam<PartlyShownCase> {};

// Picking the row highlights it where it stands: the list does not scroll it
// into view, so the pointer stays over it and nothing walks on to the rows
// after it.
TEST_P(PartlyShownRow, IsPickedWhereItStands) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  int clicks = 0;
  QObject::connect(&list, &TColorListBox::OnClick, [&](QObject*) { ++clicks; });
  const QRect strip = ShownPartOfRow(list, shown.partlyShown);
  MouseDriver mouse(list.viewport());
  mouse.SetStep(10);
  GetParam().act(mouse, QPoint(strip.left() + 20, strip.top() + 1));
  EXPECT_EQ(list.ItemIndex(), shown.partlyShown);
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(shown.TopRow(), 0);
  EXPECT_EQ(ShownPartOfRow(list, shown.partlyShown), strip);
}

INSTANTIATE_TEST_SUITE_P(Presses, PartlyShownRow,
                         ::testing::Values(PartlyShownCase{"HeldStill",
                                                           [](MouseDriver& m, QPoint p) {
                                                             m.Move(p);
                                                             m.Press(Qt::LeftButton, p);
                                                             QTest::qWait(50);
                                                             m.Release(Qt::LeftButton, p);
                                                           },
                                                           1},
                                           PartlyShownCase{"SmallMovesWhileHeld",
                                                           [](MouseDriver& m, QPoint p) {
                                                             m.Move(p);
                                                             m.Press(Qt::LeftButton, p);
                                                             for (int i = 1; i <= 6; ++i) m.Move(p + QPoint(i, i % 2));
                                                             m.Release(Qt::LeftButton, p + QPoint(6, 0));
                                                           },
                                                           1},
                                           // The second press lands on the row just picked.
                                           PartlyShownCase{"DoubleClick",
                                                           [](MouseDriver& m, QPoint p) {
                                                             m.Move(p);
                                                             m.Press(Qt::LeftButton, p);
                                                             m.Release(Qt::LeftButton, p);
                                                             m.Press(Qt::LeftButton, p);
                                                             m.Release(Qt::LeftButton, p);
                                                           },
                                                           2}),
                         [](const ::testing::TestParamInfo<PartlyShownCase>& c) { return std::string(c.param.name); });

// The strip below the last row, shown once the list is scrolled to its end,
// is part of the rows' area: a left press there that changes no highlight
// clicks at its release over the rows, whether an entry is highlighted or
// none; released elsewhere, it clicks nothing.
struct StripCase {
  const char* name;
  TColor start;
  // What the hand does, from a point `p` on the strip; `row` is a point on
  // the last row, `bar` one on the scroll bar's handle, in the viewport's
  // coordinates.
  std::function<void(MouseDriver&, QPoint p, QPoint row, QPoint bar)> act;
  int clicks;
  TColor after;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class Strip : public ::testing::TestWithParam<StripCase> {};

TEST_P(Strip, ClicksWhenReleasedOverTheRowsUnchanged) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  list.setSelected(GetParam().start);
  list.scrollToBottom();
  const QRect strip = StripBelowTheLastRow(list);
  ASSERT_FALSE(strip.isEmpty());
  int clicks = 0;
  QObject::connect(&list, &TColorListBox::OnClick, [&](QObject*) { ++clicks; });
  QScrollBar& bar = *list.verticalScrollBar();
  const QPoint onBar = list.viewport()->mapFrom(
      &shown.window, bar.mapTo(&shown.window, ScrollBarPart(bar, bar.value(), QStyle::SC_ScrollBarSlider).center()));
  MouseDriver mouse(list.viewport());
  mouse.SetStep(10);
  const QPoint p = strip.center();
  mouse.Move(p);
  GetParam().act(mouse, p, RowPoint(list, list.count() - 1), onBar);
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(list.Selected(), GetParam().after);
  EXPECT_EQ(bar.value(), bar.maximum());
}

void Click(MouseDriver& m, QPoint p) {
  m.Press(Qt::LeftButton, p);
  m.Release(Qt::LeftButton, p);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Strip,
    ::testing::Values(StripCase{"NothingHighlighted", clNone,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint) { Click(m, p); }, 1, clNone},
                      StripCase{"AnEntryHighlighted", clRed,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint) { Click(m, p); }, 1, clRed},
                      StripCase{"DoubleClick", clRed,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint) {
                                  m.SetStep(10);
                                  Click(m, p);
                                  Click(m, p);
                                },
                                2, clRed},
                      StripCase{"RightClick", clRed,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint) {
                                  m.Press(Qt::RightButton, p);
                                  m.Release(Qt::RightButton, p);
                                },
                                0, clRed},
                      StripCase{"ReleasedOutsideTheList", clRed,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint) {
                                  m.Press(Qt::LeftButton, p);
                                  m.Move(p + QPoint(-60, 0));
                                  m.Release(Qt::LeftButton, p + QPoint(-60, 0));
                                },
                                0, clRed},
                      StripCase{"ReleasedOverTheScrollBar", clRed,
                                [](MouseDriver& m, QPoint p, QPoint, QPoint bar) {
                                  m.Press(Qt::LeftButton, p);
                                  m.Move(bar);
                                  m.Release(Qt::LeftButton, bar);
                                },
                                0, clRed},
                      // The row the held button moves over is picked: that
                      // click is the press's one.
                      StripCase{"MovedOntoARow", clRed,
                                [](MouseDriver& m, QPoint p, QPoint row, QPoint) {
                                  m.Press(Qt::LeftButton, p);
                                  m.Move(row);
                                  m.Move(p);
                                  m.Release(Qt::LeftButton, p);
                                },
                                1, clForm}),
    [](const ::testing::TestParamInfo<StripCase>& c) { return std::string(c.param.name); });

// Each key that moves the frame scrolls the list just far enough to show its
// entry whole: down the list the top row follows only once the entry passes
// the last whole row; back up it stays until the entry passes the top.
TEST(ColorListScrolling, KeysShowTheirEntryWholeScrollingNoFurther) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  list.setFocus();
  int top = 0;
  auto step = [&](Qt::Key key) {
    QTest::keyClick(&list, key);
    const int row = list.ItemIndex();
    top = std::clamp(top, row - shown.wholeRows + 1, row);
    EXPECT_EQ(shown.TopRow(), top) << "at entry " << row;
    EXPECT_TRUE(shown.ShownWhole(row)) << row;
  };
  for (int i = 0; i < 8; ++i) step(Qt::Key_Down);
  for (int i = 0; i < 6; ++i) step(Qt::Key_Up);
  step(Qt::Key_End);
  EXPECT_EQ(shown.TopRow(), list.count() - shown.wholeRows);
  step(Qt::Key_PageUp);
  step(Qt::Key_Home);
  EXPECT_EQ(shown.TopRow(), 0);
}

// Typing an entry's name highlights it and brings it into view, also when
// the search lands on the entry already framed after the list was scrolled
// away from it.
TEST(ColorListScrolling, TypedEntryComesIntoView) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  list.setFocus();
  int clicks = 0;
  QObject::connect(&list, &TColorListBox::OnClick, [&](QObject*) { ++clicks; });
  QTest::keyClicks(&list, "clWhite");
  EXPECT_EQ(list.Selected(), clWhite);
  EXPECT_TRUE(shown.ShownWhole(list.ItemIndex()));
  EXPECT_GT(clicks, 0);
  list.setSelected(clLime);
  list.scrollToBottom();
  ASSERT_FALSE(shown.ShownWhole(list.ItemIndex()));
  // Whether "i" goes on from the search before or starts a new one, the
  // frame stays on clLime.
  QTest::keyClick(&list, 'i');
  EXPECT_EQ(list.Selected(), clLime);
  EXPECT_TRUE(shown.ShownWhole(list.ItemIndex()));
}

// A hold whose left release never came (another program took the pointer)
// ends at the first event in the window that shows the left button up:
// the wheel turned later, with the left button held for something else,
// picks nothing.
TEST(ColorListScrolling, AHoldWhoseReleaseWasLostPicksNoMore) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  int clicks = 0;
  QObject::connect(&list, &TColorListBox::OnClick, [&](QObject*) { ++clicks; });
  MouseDriver mouse(list.viewport());
  const QPoint p = RowPoint(list, 1);
  mouse.Move(p);
  mouse.Press(Qt::LeftButton, p);
  mouse.Forget(Qt::LeftButton);
  mouse.Move(list.viewport()->mapFrom(&shown.window, QPoint(350, 250)));
  ASSERT_EQ(clicks, 1);
  Wheel(list, p, true, Qt::LeftButton);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
}

// The scroll bar: the left button pages and steps, and its held repeat goes
// on by whole pages towards the pointer (here at the far end of the page
// area, so to the end of the list); other buttons do nothing, not even stop
// a repeat; the hold ends at the left release, whatever else is held, and as
// soon as the window shows the left button up without that release.
struct ScrollBarCase {
  const char* name;
  int start;  // the top row when the press comes
  // Left press on the page area above or below the handle, held a while,
  // then the rest, which ends the hold.
  bool pageUp;
  std::function<void(MouseDriver&, QPoint press, QPoint elsewhere, const QScrollBar&)> end;
};
void PrintTo(const ScrollBarCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarHold : public ::testing::TestWithParam<ScrollBarCase> {};

TEST_P(ScrollBarHold, StepsByPagesUntilTheLeftButtonIsUp) {
  const ScrollBarCase& c = GetParam();
  PartlyShownList shown;
  QScrollBar& bar = *shown.list->verticalScrollBar();
  bar.setValue(c.start);
  std::vector<int> seen;
  QObject::connect(&bar, &QScrollBar::valueChanged, [&](int v) { seen.push_back(v); });
  const QRect area = ScrollBarPart(bar, c.start, c.pageUp ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarAddPage);
  ASSERT_FALSE(area.isEmpty());
  const QPoint press = c.pageUp ? QPoint(area.center().x(), area.top() + 1) : QPoint(area.center().x(), area.bottom());
  MouseDriver mouse(&bar);
  mouse.Move(press);
  mouse.Press(Qt::LeftButton, press);
  // Qt's bar repeats after 500 ms, then every 50 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 10000));
  c.end(mouse, press, bar.mapFrom(&shown.window, QPoint(350, 250)), bar);
  const std::size_t ended = seen.size();
  QTest::qWait(300);
  EXPECT_EQ(seen.size(), ended);
  // Every step a page, in the press's direction, up to the end.
  const int page = bar.pageStep(), last = c.pageUp ? bar.minimum() : bar.maximum();
  int at = c.start;
  for (const int v : seen) {
    at = c.pageUp ? std::max(at - page, last) : std::min(at + page, last);
    EXPECT_EQ(v, at);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ScrollBarHold,
    ::testing::Values(ScrollBarCase{"PagesToTheTopByWholePages", 14, true,
                                    [](MouseDriver& m, QPoint p, QPoint, const QScrollBar& bar) {
                                      // To the top, or, where the groove is short for the
                                      // list's rows, to the first page whose handle is under
                                      // the pointer.
                                      int target = 14;
                                      while (target > 0 &&
                                             !ScrollBarPart(bar, target, QStyle::SC_ScrollBarSlider).contains(p))
                                        target = std::max(target - bar.pageStep(), 0);
                                      EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() == target; }, 10000));
                                      QTest::qWait(200);
                                      EXPECT_EQ(bar.value(), target) << "paged on past the pointer";
                                      m.Release(Qt::LeftButton, p);
                                    }},
                      ScrollBarCase{"LeftReleaseWithTheRightHeld", 0, false,
                                    [](MouseDriver& m, QPoint p, QPoint, const QScrollBar&) {
                                      m.Press(Qt::RightButton, p);
                                      m.Release(Qt::LeftButton, p);
                                    }},
                      ScrollBarCase{"LostReleaseThenAMoveElsewhere", 0, false,
                                    [](MouseDriver& m, QPoint, QPoint elsewhere, const QScrollBar&) {
                                      m.Forget(Qt::LeftButton);
                                      m.Move(elsewhere);
                                    }},
                      // Other buttons pressed meanwhile leave the repeat going.
                      ScrollBarCase{"MiddleAndRightPressedMeanwhile", 0, false,
                                    [](MouseDriver& m, QPoint p, QPoint, const QScrollBar& bar) {
                                      for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
                                        m.Press(b, p);
                                        m.Release(b, p);
                                      }
                                      const int before = bar.value();
                                      EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() > before; }, 10000));
                                      m.Release(Qt::LeftButton, p);
                                    }}),
    [](const ::testing::TestParamInfo<ScrollBarCase>& c) { return std::string(c.param.name); });

// A press held on the page area pages by whole pages until the handle
// reaches the pointer, never past it, and waits there; when the pointer
// moves on beyond the handle it pages on towards it, and stops again under
// it. Both ways.
TEST(ColorListScrolling, AHeldPageStopsUnderThePointer) {
  PartlyShownList shown;
  TColorListBox& list = *shown.list;
  list.SetRepeatDelays(20, 2);
  QScrollBar& bar = *list.verticalScrollBar();
  for (const bool down : {true, false}) {
    SCOPED_TRACE(down ? "down" : "up");
    bar.setValue(down ? bar.minimum() : bar.maximum());
    const QRect area =
        ScrollBarPart(bar, bar.value(), down ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
    // A third of the way along the page area, then two thirds.
    const int x = area.center().x();
    const QPoint first(x, down ? area.top() + area.height() / 3 : area.bottom() - area.height() / 3);
    const QPoint second(x, down ? area.top() + 2 * area.height() / 3 : area.bottom() - 2 * area.height() / 3);
    QPoint pointer = first;
    std::vector<int> seen;
    auto passed = [&](int v) {
      const QRect handle = ScrollBarPart(bar, v, QStyle::SC_ScrollBarSlider);
      return down ? handle.top() > pointer.y() : handle.bottom() < pointer.y();
    };
    auto under = [&] { return ScrollBarPart(bar, bar.value(), QStyle::SC_ScrollBarSlider).contains(pointer); };
    const QMetaObject::Connection watch = QObject::connect(&bar, &QScrollBar::valueChanged, [&](int v) {
      EXPECT_FALSE(passed(v)) << "the handle at " << v << " passed y " << pointer.y();
      seen.push_back(v);
    });
    MouseDriver mouse(&bar);
    mouse.Move(first);
    mouse.Press(Qt::LeftButton, first);
    EXPECT_TRUE(QTest::qWaitFor(under, 5000));
    const int reached = bar.value();
    QTest::qWait(200);
    EXPECT_EQ(bar.value(), reached) << "held still, it pages no more";
    pointer = second;
    mouse.Move(second);
    EXPECT_TRUE(QTest::qWaitFor(under, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(under());
    mouse.Release(Qt::LeftButton, second);
    QObject::disconnect(watch);
    const int page = bar.pageStep();
    int at = down ? bar.minimum() : bar.maximum();
    for (const int v : seen) {
      at = down ? std::min(at + page, bar.maximum()) : std::max(at - page, bar.minimum());
      EXPECT_EQ(v, at) << "by whole pages";
    }
    EXPECT_GT(seen.size(), 1u);
  }
}

// The other buttons alone do nothing on the scroll bar.
TEST(ColorListScrolling, OnlyTheLeftButtonMovesTheScrollBar) {
  PartlyShownList shown;
  QScrollBar& bar = *shown.list->verticalScrollBar();
  const QPoint p = ScrollBarPart(bar, 0, QStyle::SC_ScrollBarAddPage).center();
  MouseDriver mouse(&bar);
  for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
    mouse.Press(b, p);
    mouse.Release(b, p);
    EXPECT_EQ(bar.value(), 0) << b;
  }
  mouse.Press(Qt::LeftButton, p);
  mouse.Release(Qt::LeftButton, p);
  EXPECT_EQ(bar.value(), bar.pageStep());
}

// ---------------------------------------------------------------------------
// Painting, read back from a grabbed image.

using namespace graphics;

// Distinct, exactly known colours for what the rows are drawn with.
QPalette KnownPalette() {
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Active, QPalette::Highlight, QColor(20, 40, 160));
  p.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 0));
  p.setColor(QPalette::Active, QPalette::Text, QColor(0, 100, 0));
  p.setColor(QPalette::Active, QPalette::Base, QColor(230, 230, 230));
  p.setColor(QPalette::Active, QPalette::Button, QColor(200, 120, 40));
  return p;
}

// A style that makes list rows `extra` pixels taller than the desktop's.
class TallRows : public QProxyStyle {
 public:
  explicit TallRows(int extra) : extra_(extra) {}
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem) s.rheight() += extra_;
    return s;
  }

 private:
  int extra_;
};

// A list in the window's font with a known background, shown and active.
struct ShownList {
  TallRows style;  // outlives the list that uses it
  TColorListBox list;
  explicit ShownList(TColor color = RGBToColor(191, 223, 255), int extraRowHeight = 0) : style(extraRowHeight) {
    if (extraRowHeight != 0) list.setStyle(&style);
    list.setFont(WindowFont());
    list.setColor(color);
    list.resize(135, 200);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
  }
  QImage Grab(bool focused) {
    if (focused) {
      list.setFocus();
    } else {
      list.clearFocus();
    }
    return LogicalPixels(list.viewport()->grab().toImage());
  }
  QRect RowRect(int i) {
    list.scrollToItem(list.item(i));
    return list.visualItemRect(list.item(i));
  }
};

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

int RowOf(TColor c) {
  for (int i = 0; i < kNamedColorCount; ++i)
    if (NamedColors()[std::size_t(i)].value == c) return i;
  return -1;
}

struct RowCase {
  const char* name;
  int row;
  TColor selected;         // what the list highlights
  QColor background;       // the row's fill
  QColor swatch;           // the entry's colour
  QColor caption;          // the caption's colour
  int extraRowHeight = 0;  // what the style adds to its rows
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ColorListRows : public ::testing::TestWithParam<RowCase> {};

// A row: filled with the background, the swatch box from (left + 3, top + 3)
// to (left + 33, bottom - 3), bottom and right excluded, filled with the
// entry's colour and outlined 1 pixel black inside the box, the caption from
// 36 pixels in, inside the row, in its colour.
TEST_P(ColorListRows, PaintSwatchOutlineAndCaption) {
  const RowCase& c = GetParam();
  PaletteScope palette(KnownPalette());
  ShownList shown(RGBToColor(191, 223, 255), c.extraRowHeight);
  shown.list.setSelected(c.selected);
  const QRect r = shown.RowRect(c.row);
  // As high as the style makes a row for the font.
  EXPECT_GE(r.height(), QFontMetrics(shown.list.font()).height() + c.extraRowHeight);
  EXPECT_LE(r.height(), QFontMetrics(shown.list.font()).height() + c.extraRowHeight + 4);
  const QImage image = shown.Grab(false);
  const int left = r.left();
  const int top = r.top();
  const int bottom = r.top() + r.height();  // excluded
  ASSERT_GE(r.height(), 12);

  EXPECT_EQ(At(image, left, top), c.background);
  EXPECT_EQ(At(image, left + 1, bottom - 1), c.background);
  EXPECT_EQ(At(image, left + 34, top + 1), c.background);
  for (int x = left + 3; x < left + 33; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(image, x, top + 3), Qt::black);
    EXPECT_EQ(At(image, x, bottom - 4), Qt::black);
    EXPECT_EQ(At(image, x, top + 2), c.background);
    EXPECT_EQ(At(image, x, bottom - 3), c.background);
  }
  for (int y = top + 3; y < bottom - 3; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(At(image, left + 3, y), Qt::black);
    EXPECT_EQ(At(image, left + 32, y), Qt::black);
    EXPECT_EQ(At(image, left + 2, y), c.background);
    EXPECT_EQ(At(image, left + 33, y), c.background);
    for (int x = left + 4; x < left + 32; ++x) {
      if (y > top + 3 && y < bottom - 4 && At(image, x, y) != c.swatch) {
        ADD_FAILURE() << "swatch at " << x << "," << y;
        return;
      }
    }
  }
  // The caption: nothing between the swatch and 36 pixels in; its first ink
  // close after; some of it exactly in the caption colour; all of it inside
  // the row, with room above and below alike give or take the descenders.
  int firstInkX = INT_MAX;
  int inkTop = INT_MAX;
  int inkBottom = INT_MIN;
  bool captionColour = false;
  for (int y = top; y < bottom; ++y) {
    for (int x = left + 33; x < image.width(); ++x) {
      if (At(image, x, y) == c.background) continue;
      firstInkX = std::min(firstInkX, x);
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y);
      captionColour = captionColour || At(image, x, y) == c.caption;
    }
  }
  // The pen starts at 36; the first glyph's ink begins its left bearing
  // further on (give or take an antialiased pixel).
  const QString caption = shown.list.item(c.row)->text();
  const int bearing = std::max(QFontMetrics(shown.list.font()).leftBearing(caption.front()), 0);
  EXPECT_GE(firstInkX, left + 36 + bearing - 1);
  EXPECT_LE(firstInkX, left + 36 + bearing + 1);
  EXPECT_TRUE(captionColour);
  const int roomAbove = inkTop - top;
  const int roomBelow = bottom - 1 - inkBottom;
  EXPECT_LE(std::abs(roomAbove - roomBelow), QFontMetrics(shown.list.font()).descent() + 1)
      << roomAbove << " above, " << roomBelow << " below";
}

INSTANTIATE_TEST_SUITE_P(
    Painting, ColorListRows,
    ::testing::Values(RowCase{"Unselected", 1, clRed, QColor(191, 223, 255), QColor(128, 0, 0), QColor(0, 100, 0)},
                      RowCase{"Selected", 1, clMaroon, QColor(20, 40, 160), QColor(128, 0, 0), QColor(255, 255, 0)},
                      // Desktop colours are the palette's: the button face.
                      RowCase{"DesktopColourSwatch", RowOf(clBtnFace), clBlack, QColor(191, 223, 255),
                              QColor(200, 120, 40), QColor(0, 100, 0)},
                      // Where the style proposes taller rows, the swatch
                      // grows with the row and the caption stays centred.
                      RowCase{"TallRow", 2, clRed, QColor(191, 223, 255), QColor(0, 128, 0), QColor(0, 100, 0), 16}),
    [](const ::testing::TestParamInfo<RowCase>& c) { return std::string(c.param.name); });

// The entry whose caption is the widest in the list's font.
TColor WidestCaption(const TColorListBox& list) {
  const QFontMetrics metrics(list.font());
  int widest = 0;
  for (int i = 1; i < list.count(); ++i)
    if (metrics.horizontalAdvance(list.item(i)->text()) > metrics.horizontalAdvance(list.item(widest)->text()))
      widest = i;
  return NamedColors()[std::size_t(widest)].value;
}

// While the list has the focus, a frame on the outermost ring of the row
// with the frame marks it, on a light and on a dark background, highlighted
// or not, also where the caption is too long for its row; nothing else of
// the list changes.
TEST(ColorListPainting, FocusFrameIsTheRingOfItsRowOnly) {
  PaletteScope palette(KnownPalette());
  struct Case {
    TColor selected;  // none: the frame on the first row
    bool narrow;      // the list no wider than its rows ask for
  };
  for (const TColor background : {RGBToColor(191, 223, 255), RGBToColor(20, 20, 60)}) {
    for (const Case c : {Case{clOlive, false}, Case{RGBToColor(1, 2, 3), false}, Case{clNone, true}}) {
      ShownList shown(background);
      const TColor selected = c.narrow ? WidestCaption(shown.list) : c.selected;
      SCOPED_TRACE(testing::Message() << std::hex << background << " " << selected);
      if (c.narrow) {
        // Narrower than any row first: the rows are then as wide as the
        // widest asks for; then the list just that wide, so that the widest
        // caption, drawn 36 pixels in, runs up to and past its row's end.
        shown.list.resize(shown.list.width() - shown.list.viewport()->width() + 40, shown.list.height());
        shown.list.doItemsLayout();  // the rows laid out anew
        const int rowWidth = shown.RowRect(RowOf(selected)).width();
        shown.list.resize(shown.list.width() - shown.list.viewport()->width() + rowWidth, shown.list.height());
        shown.list.doItemsLayout();
      }
      shown.list.setSelected(selected);
      const QRect row = shown.RowRect(shown.list.FocusIndex());
      const QImage without = shown.Grab(false);
      const QImage with = shown.Grab(true);
      ASSERT_TRUE(shown.list.hasFocus());
      EXPECT_TRUE(OnlyTheRingShowsTheFocus(with, without, row));
      // Where the frame goes, the row shows its background alone, so the
      // frame shows whatever caption the row has.
      int covered = 0;
      for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
          if ((x == row.left() || x == row.right() || y == row.top() || y == row.bottom()) &&
              without.pixel(x, y) != without.pixel(row.topLeft()))
            ++covered;
      EXPECT_EQ(covered, 0) << "ring pixels drawn over without the focus";
      for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
          if (!row.contains(x, y) && with.pixel(x, y) != without.pixel(x, y)) {
            ADD_FAILURE() << "outside the row: " << x << "," << y;
            return;
          }
    }
  }
}

// Desktop colours are resolved when drawn: a palette change shows in the
// swatches and in a background that is a desktop colour.
TEST(ColorListPainting, FollowsAPaletteChange) {
  PaletteScope palette(KnownPalette());
  ShownList shown(clWindow);
  shown.list.setSelected(clBlack);
  const QRect face = shown.RowRect(RowOf(clBtnFace));
  const QPoint swatch(face.left() + 10, face.center().y());
  const QPoint background(face.left() + 1, face.top() + 1);
  QImage image = shown.Grab(false);
  EXPECT_EQ(image.pixelColor(swatch), QColor(200, 120, 40));
  EXPECT_EQ(image.pixelColor(background), QColor(230, 230, 230));
  QPalette changed = KnownPalette();
  changed.setColor(QPalette::Active, QPalette::Button, QColor(10, 200, 90));
  changed.setColor(QPalette::Active, QPalette::Base, QColor(250, 240, 200));
  QApplication::setPalette(changed);
  image = shown.Grab(false);
  EXPECT_EQ(image.pixelColor(swatch), QColor(10, 200, 90));
  EXPECT_EQ(image.pixelColor(background), QColor(250, 240, 200));
}

// Rows are as high as the style makes a list row for the font: the font
// decides, no number of ours.
TEST(ColorListPainting, RowHeightFollowsTheFont) {
  TColorListBox list;
  list.resize(135, 200);
  for (const int pixels : {10, 15, 30}) {
    SCOPED_TRACE(pixels);
    QFont font = WindowFont();
    font.setPixelSize(pixels);
    list.setFont(font);
    const int height = list.visualItemRect(list.item(0)).height();
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), height) << "rows follow one another";
    // The line's height, plus what the style adds round a row (rounding of
    // the font's fractional metrics gives a pixel either way).
    EXPECT_GE(height, QFontMetrics(font).height());
    EXPECT_LE(height, QFontMetrics(font).height() + 4);
  }
}

}  // namespace
