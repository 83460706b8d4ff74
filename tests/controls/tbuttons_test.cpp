// Tool buttons as one exclusive group; push buttons; how a held press of
// either ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/mouserouter.h"
#include "controls/tbuttons.h"
#include "grab_pixels.h"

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

// Up and down are told apart at a glance: most of a button's face changes.
// Held down by the mouse, a button that is up still looks up until the
// release puts it down: the group never shows two buttons down.
TEST(ToolButton, PressedButUpLooksUp) {
  Group g;
  g.host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.host));
  const QImage up = g.buttons[1]->grab().toImage();
  const QImage down = g.buttons[3]->grab().toImage();
  ASSERT_GT(DifferingPixels(up, down) * 2, up.width() * up.height()) << "up and down look nearly alike";
  QTest::mousePress(g.buttons[0], Qt::LeftButton);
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

// A push button shown with a second focusable widget beside it, the button
// focused, and its clicks counted.
struct Pushed {
  QWidget host;
  TButton* button = new TButton(&host);
  TButton* other = new TButton(&host);
  int clicks = 0;

  Pushed() {
    host.resize(300, 60);
    button->setGeometry(10, 10, 100, 30);
    other->setGeometry(150, 10, 100, 30);
    QObject::connect(button, &TButton::OnClick, [this](QObject* sender) {
      EXPECT_EQ(sender, button);
      ++clicks;
    });
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    button->setFocus();
  }
  void Press() { QTest::mousePress(button, Qt::LeftButton); }
  void Release(QPoint at = QPoint(50, 15)) { QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at); }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(button, k, m); }
  // A left press held through `meanwhile`, the pointer moving on the button,
  // then released over it.
  void HeldThrough(const std::function<void()>& meanwhile) {
    Press();
    meanwhile();
    QTest::mouseMove(button, QPoint(30, 12));
    Release();
  }
};

struct PushCase {
  const char* name;
  std::function<void(Pushed&)> act;
  int clicks;
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class PushButtonClicks : public ::testing::TestWithParam<PushCase> {};

// Each way of clicking clicks once; a press clicks at most once however it
// ends, and not at all when it ends otherwise than by its release over the
// button.
TEST_P(PushButtonClicks, OncePerClick) {
  Pushed p;
  GetParam().act(p);
  EXPECT_EQ(p.clicks, GetParam().clicks);
  EXPECT_FALSE(p.button->isDown()) << "left looking pushed";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PushButtonClicks,
    ::testing::Values(PushCase{"LeftClick", [](Pushed& p) { QTest::mouseClick(p.button, Qt::LeftButton); }, 1},
                      PushCase{"RightClick", [](Pushed& p) { QTest::mouseClick(p.button, Qt::RightButton); }, 0},
                      PushCase{"ReleasedOutside",
                               [](Pushed& p) {
                                 p.Press();
                                 p.Release(QPoint(-20, 5));
                               },
                               0},
                      PushCase{"Space", [](Pushed& p) { p.Key(Qt::Key_Space); }, 1},
                      PushCase{"Return", [](Pushed& p) { p.Key(Qt::Key_Return); }, 1},
                      PushCase{"Enter", [](Pushed& p) { p.Key(Qt::Key_Enter); }, 1},
                      PushCase{"KeypadEnter", [](Pushed& p) { p.Key(Qt::Key_Enter, Qt::KeypadModifier); }, 1},
                      PushCase{"ShiftReturn", [](Pushed& p) { p.Key(Qt::Key_Return, Qt::ShiftModifier); }, 1},
                      PushCase{"ReturnHeldRepeating",
                               [](Pushed& p) {
                                 QTest::keyPress(p.button, Qt::Key_Return);
                                 for (int i = 0; i < 3; ++i) {
                                   QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
                                   QApplication::sendEvent(p.button, &repeat);
                                 }
                                 QTest::keyRelease(p.button, Qt::Key_Return);
                               },
                               1},
                      PushCase{"ClickedByTheProgramsPress", [](Pushed& p) { p.button->Click(); }, 1},
                      // A key's click ends the mouse's press: no second click from it,
                      // however the held pointer moves.
                      PushCase{"ReturnWhileHeld", [](Pushed& p) { p.HeldThrough([&p] { p.Key(Qt::Key_Return); }); }, 1},
                      PushCase{"SpaceWhileHeld", [](Pushed& p) { p.HeldThrough([&p] { p.Key(Qt::Key_Space); }); }, 1},
                      PushCase{"FocusLeavesWhileHeld", [](Pushed& p) { p.HeldThrough([&p] { p.Key(Qt::Key_Tab); }); },
                               0},
                      PushCase{"CaptureLostWhileHeld",
                               [](Pushed& p) {
                                 p.Press();
                                 QEvent lost(MouseRouter::LeftCaptureLost());
                                 QApplication::sendEvent(p.button, &lost);
                                 QTest::mouseMove(p.button, QPoint(30, 12));
                               },
                               0}),
    [](const ::testing::TestParamInfo<PushCase>& c) { return std::string(c.param.name); });

// Click() on a tool button is a left click released over it; its press
// held by the mouse ends with the capture lost, looking up, or with a
// Click() meanwhile: one click.
TEST(ToolButton, ClickAndHeldPressesEndingOtherwise) {
  Group g;
  g.host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.host));
  g.buttons[0]->Click();
  EXPECT_EQ(g.DownState(), "1000");
  g.buttons[0]->Click();
  EXPECT_EQ(g.DownState(), "1000");
  QTest::mousePress(g.buttons[2], Qt::LeftButton);
  QEvent lost(MouseRouter::LeftCaptureLost());
  QApplication::sendEvent(g.buttons[2], &lost);
  EXPECT_FALSE(g.buttons[2]->isDown());
  QTest::mouseMove(g.buttons[2], QPoint(20, 10));
  EXPECT_EQ(g.buttons[2]->grab().toImage(), g.buttons[1]->grab().toImage());
  QTest::mousePress(g.buttons[1], Qt::LeftButton);
  g.buttons[1]->Click();
  QTest::mouseMove(g.buttons[1], QPoint(20, 10));
  QTest::mouseRelease(g.buttons[1], Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  EXPECT_EQ(g.DownState(), "0100");
  EXPECT_EQ(g.clicks, (std::vector<int>{0, 0, 1}));
}

}  // namespace
