// The colour list: its entries, its selection, and when it raises OnClick.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

#include "controls/tcolorlistbox.h"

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

QPoint Row(TColorListBox& list, int i) {
  list.scrollToItem(list.item(i));
  return list.visualItemRect(list.item(i)).center();
}
void Click(TColorListBox& l, int i, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mouseClick(l.viewport(), Qt::LeftButton, m, Row(l, i));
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
        ClickCase{"ProgramSelectionRaisesNothing", clBlack,
                  [](TColorListBox& l) {
                    l.setSelected(clTeal);
                    l.setCurrentRow(4);
                  },
                  0, clNavy}),
    [](const ::testing::TestParamInfo<ClickCase>& c) { return std::string(c.param.name); });

}  // namespace
