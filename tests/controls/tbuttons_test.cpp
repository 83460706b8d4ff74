// Tool buttons as one exclusive group; push buttons.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/tbuttons.h"

namespace {

// Four grouped tool buttons side by side, the last one down, as the window
// has them.
struct Group {
  // Parent of the four buttons, which it deletes when it is destroyed; the pointers in the array
  // own nothing.
  QWidget host;
  std::array<TSpeedButton*, 4> buttons{};
  std::vector<int> clicks;  // index of each button that raised OnClick

  Group() {
    host.resize(400, 60);
    for (int i = 0; i < 4; ++i) {
      buttons[std::size_t(i)] = new TSpeedButton(&host);
      TSpeedButton* b = buttons[std::size_t(i)];
      // Left edges fall at 10, 100, 190 and 280, so the buttons stay 10 pixels apart and the last
      // ends at 360, inside the 400-pixel host.
      b->setGeometry(10 + 90 * i, 10, 80, 30);
      b->setGroupIndex(1);
      // The handler captures this, so the Group has to stay where it was built for as long as its
      // buttons can raise clicks.
      QObject::connect(b, &TSpeedButton::OnClick, [this, b, i](QObject* sender) {
        EXPECT_EQ(sender, b);
        clicks.push_back(i);
      });
    }
    // Done with the handlers already connected: if SetDown raised OnClick, a stray 3 would lead
    // every recorded list and fail the cases.
    buttons[3]->SetDown(true);
  }
  // Character i stands for button i, so a new group reads "0001".
  std::string DownState() const {
    std::string s;
    for (const TSpeedButton* b : buttons) s += b->Down() ? '1' : '0';
    return s;
  }
};

struct GroupCase {
  const char* name;
  std::function<void(Group&)> act;
  std::string down;
  std::vector<int> clicks;
};

// GoogleTest finds this by argument lookup and shows the case's name in place of the struct's raw
// bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

void LeftClick(Group& g, int i) { QTest::mouseClick(g.buttons[std::size_t(i)], Qt::LeftButton); }

class ToolButtonGroup : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ToolButtonGroup, KeepsExactlyOneDownAndRaisesClicks) {
  Group g;
  g.host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.host));
  GetParam().act(g);
  EXPECT_EQ(g.DownState(), GetParam().down);
  // Compares the whole list, so order and repeats count as well as which buttons were clicked.
  EXPECT_EQ(g.clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ToolButtonGroup,
    ::testing::Values(GroupCase{"ClickOnAnUpButton", [](Group& g) { LeftClick(g, 0); }, "1000", {0}},
                      GroupCase{"ClickOnTheDownButton", [](Group& g) { LeftClick(g, 3); }, "0001", {3}},
                      GroupCase{"SeveralClicks",
                                [](Group& g) {
                                  LeftClick(g, 1);
                                  LeftClick(g, 2);
                                  // Button 2 is already down here: the click leaves it down yet is
                                  // still recorded, hence the second 2 in the expected list.
                                  LeftClick(g, 2);
                                },
                                "0010",
                                {1, 2, 2}},
                      GroupCase{"RightClickDoesNothing",
                                [](Group& g) { QTest::mouseClick(g.buttons[0], Qt::RightButton); },
                                "0001",
                                {}},
                      GroupCase{"ReleaseOutsideDoesNothing",
                                [](Group& g) {
                                  QTest::mousePress(g.buttons[0], Qt::LeftButton);
                                  // The point is relative to button 0, whose left edge is at 10,
                                  // so it lies at x = -20 in the host, clear of every button.
                                  QTest::mouseRelease(g.buttons[0], Qt::LeftButton, Qt::NoModifier, QPoint(-30, 5));
                                },
                                "0001",
                                {}},
                      GroupCase{"ProgramSetsDownSilently", [](Group& g) { g.buttons[1]->SetDown(true); }, "0100", {}}),
    [](const ::testing::TestParamInfo<GroupCase>& c) { return std::string(c.param.name); });

// Held down by the mouse, a button that is up still looks up until the
// release puts it down: the group never shows two buttons down.
TEST(ToolButton, PressedButUpLooksUp) {
  Group g;
  g.host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.host));
  // Images of different buttons can be compared because all four share one size and are given no
  // caption or icon.
  const QImage up = g.buttons[1]->grab().toImage();
  const QImage down = g.buttons[3]->grab().toImage();
  ASSERT_NE(up, down) << "the style shows no difference between up and down";
  QTest::mousePress(g.buttons[0], Qt::LeftButton);
  // isDown() is Qt's pressed state, separate from the group's Down().
  EXPECT_TRUE(g.buttons[0]->isDown()) << "held by the mouse";
  EXPECT_EQ(g.buttons[0]->grab().toImage(), up);
  EXPECT_EQ(g.buttons[3]->grab().toImage(), down);
  QTest::mouseRelease(g.buttons[0], Qt::LeftButton);
  EXPECT_EQ(g.buttons[0]->grab().toImage(), down);
  EXPECT_EQ(g.buttons[3]->grab().toImage(), up);
}

TEST(ToolButton, TakesNoFocus) {
  TSpeedButton b;
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}

TEST(PushButton, ClickAndSpaceRaiseOnClick) {
  TButton b;
  b.resize(100, 30);
  b.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
  int clicks = 0;
  QObject::connect(&b, &TButton::OnClick, [&](QObject* sender) {
    EXPECT_EQ(sender, &b);
    ++clicks;
  });
  QTest::mouseClick(&b, Qt::LeftButton);
  QTest::keyClick(&b, Qt::Key_Space);
  QTest::mouseClick(&b, Qt::RightButton);
  // One from the left click and one from Space; the right click adds none.
  EXPECT_EQ(clicks, 2);
}

}  // namespace
