// The slider raises OnChange for the user's new values only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "controls/ttrackbar.h"
#include "mouse_driver.h"

namespace {

// The slider under test, with a way to find its groove and thumb.
struct Bar : TTrackBar {
  QRect Part(QStyle::SubControl part) {
    QStyleOptionSlider o;
    initStyleOption(&o);
    return style()->subControlRect(QStyle::CC_Slider, &o, part, this);
  }
};

struct ChangeCase {
  const char* name;
  int start;
  std::function<void(Bar&)> act;
  std::vector<int> seen;  // the position at each OnChange
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TrackBarChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TrackBarChanges, RaiseOnChangeForEachNewUserValue) {
  Bar bar;
  bar.setRange(1, 50);
  bar.SetPosition(GetParam().start);
  bar.resize(125, 48);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  std::vector<int> seen;
  QObject::connect(&bar, &TTrackBar::OnChange, [&](QObject* sender) {
    EXPECT_EQ(sender, &bar);
    seen.push_back(bar.Position());
  });
  GetParam().act(bar);
  EXPECT_EQ(seen, GetParam().seen);
}

void Key(Bar& b, Qt::Key k) { QTest::keyClick(&b, k); }

INSTANTIATE_TEST_SUITE_P(
    Actions, TrackBarChanges,
    ::testing::Values(ChangeCase{"ArrowSteps",
                                 5,
                                 [](Bar& b) {
                                   Key(b, Qt::Key_Right);
                                   Key(b, Qt::Key_Right);
                                   Key(b, Qt::Key_Left);
                                 },
                                 {6, 7, 6}},
                      ChangeCase{"PageStepsOfTwo",
                                 5,
                                 [](Bar& b) {
                                   Key(b, Qt::Key_PageUp);
                                   Key(b, Qt::Key_PageDown);
                                   Key(b, Qt::Key_PageDown);
                                 },
                                 {7, 5, 3}},
                      ChangeCase{"StepAtTheEndBringsNothing", 50, [](Bar& b) { Key(b, Qt::Key_Right); }, {}},
                      ChangeCase{"ProgramValuesRaiseNothing",
                                 5,
                                 [](Bar& b) {
                                   b.SetPosition(9);
                                   b.setValue(12);
                                   b.setRange(1, 10);  // clamps the position to 10
                                 },
                                 {}},
                      ChangeCase{"FruitlessStepThenProgramValues",
                                 50,
                                 [](Bar& b) {
                                   Key(b, Qt::Key_Right);
                                   b.SetPosition(10);
                                   b.SetPosition(50);
                                   Key(b, Qt::Key_Left);
                                 },
                                 {49}},
                      ChangeCase{"ClickOnTheGroovePagesOnce",
                                 5,
                                 [](Bar& b) {
                                   const QRect groove = b.Part(QStyle::SC_SliderGroove);
                                   QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier,
                                                     QPoint(groove.right() - 2, groove.center().y()));
                                 },
                                 {7}}),
    [](const ::testing::TestParamInfo<ChangeCase>& c) { return std::string(c.param.name); });

// A drag reports each new value once, in order, as it comes, and ends on the
// value the slider keeps.
TEST(TrackBar, DragReportsEachNewValueOnce) {
  Bar bar;
  bar.setRange(1, 50);
  bar.SetPosition(1);
  bar.resize(125, 48);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  std::vector<int> seen;
  QObject::connect(&bar, &TTrackBar::OnChange, [&](QObject*) { seen.push_back(bar.Position()); });
  QPoint p = bar.Part(QStyle::SC_SliderHandle).center();
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, p);
  for (int i = 0; i < 6; ++i) {
    p.rx() += 15;
    QTest::mouseMove(&bar, p);
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, p);
  ASSERT_GE(seen.size(), 3u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), bar.Position());
}

// Held on the groove, the slider pages by 2 towards the pointer and stops at
// the last value of that grid whose thumb centre has not passed the pointer;
// one OnChange per step. (Short delays: only the steps matter here.)
TEST(TrackBar, HeldOnTheGroovePagesByTwoAndStopsUnderThePointer) {
  for (const int start : {5, 30}) {
    for (int x = 2; x < 124; x += 7) {
      Bar bar;
      bar.setRange(1, 50);
      bar.SetPosition(start);
      bar.SetRepeatDelays(1, 1);
      bar.resize(125, 48);
      bar.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
      const QRect thumb = bar.Part(QStyle::SC_SliderHandle);
      if (x >= thumb.left() && x <= thumb.right()) continue;  // that is a drag
      const int direction = x > thumb.center().x() ? 1 : -1;
      SCOPED_TRACE(testing::Message() << "from " << start << " held at x " << x);
      std::vector<int> seen;
      QObject::connect(&bar, &TTrackBar::OnChange, [&](QObject*) { seen.push_back(bar.Position()); });
      // The grid's values, in order, up to the last one not past x.
      std::vector<int> expected;
      for (int v = start;;) {
        const int next = std::clamp(v + 2 * direction, 1, 50);
        const int centre = bar.ThumbCentre(next);
        if (next == v || (direction > 0 ? centre > x : centre < x)) break;
        expected.push_back(v = next);
      }
      const QPoint p(x, thumb.center().y());
      QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, p);
      // Held until the expected steps are in (a loaded machine may be slow to
      // give the repeat its turns), then a while more for any step too many.
      EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= expected.size(); }, 10000));
      QTest::qWait(30);
      QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, p);
      EXPECT_EQ(seen, expected);
      // Where it stopped, the thumb is under the pointer.
      const QRect stopped = bar.Part(QStyle::SC_SliderHandle);
      if (bar.Position() != 1 && bar.Position() != 50) {
        EXPECT_TRUE(stopped.left() <= x && x <= stopped.right()) << bar.Position();
      }
    }
  }
}

// A left press whose release never reaches the slider (the window was
// unmapped, or hidden): paging goes on towards the press point while the
// program cannot know better, and stops for good as soon as it can: the
// window hidden, or any mouse event in the window with the left button up,
// wherever it lands. The window losing the keyboard focus tells nothing (the
// desktop keeps sending it the mouse). A thumb held so is let go where it
// stands.
struct LostReleaseCase {
  const char* name;
  // What the program gets to see after the left button went up unseen;
  // `elsewhere` is a point of the window off the slider.
  std::function<void(QWidget& window, MouseDriver& mouse, QPoint elsewhere)> then;
  bool stops;
};
void PrintTo(const LostReleaseCase& c, std::ostream* os) { *os << c.name; }

// The slider in a window with room beside it.
struct SliderInAWindow {
  QWidget window;
  Bar* bar = new Bar;
  SliderInAWindow() {
    bar->setParent(&window);
    bar->setRange(1, 50);
    bar->SetPosition(5);
    bar->resize(125, 48);
    window.resize(300, 120);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QPoint Elsewhere() const { return bar->mapFrom(&window, QPoint(250, 100)); }
};

class LostRelease : public ::testing::TestWithParam<LostReleaseCase> {};

TEST_P(LostRelease, PagingStopsOnceTheProgramCanKnow) {
  SliderInAWindow s;
  Bar& bar = *s.bar;
  bar.SetRepeatDelays(1, 1);
  std::vector<int> seen;
  QObject::connect(&bar, &TTrackBar::OnChange, [&](QObject*) { seen.push_back(bar.Position()); });
  MouseDriver mouse(&bar);
  const QRect groove = bar.Part(QStyle::SC_SliderGroove);
  const QPoint p(groove.right() - 2, bar.Part(QStyle::SC_SliderHandle).center().y());
  mouse.Move(p);
  mouse.Press(Qt::LeftButton, p);
  mouse.Forget(Qt::LeftButton);
  GetParam().then(s.window, mouse, s.Elsewhere());
  if (GetParam().stops) {
    QTest::qWait(200);                     // time for many a step too many
    EXPECT_EQ(seen, std::vector<int>{7});  // the press's own step only
  } else {
    // Waited for by its end, not by a pause in the steps: a loaded machine
    // may leave the repeat without a turn for a while.
    const auto underThePointer = [&] {
      const QRect thumb = bar.Part(QStyle::SC_SliderHandle);
      return (thumb.left() <= p.x() && p.x() <= thumb.right()) || bar.Position() == 50;
    };
    EXPECT_TRUE(QTest::qWaitFor(underThePointer, 10000)) << bar.Position();
  }
  // A drag with another button held over it later moves nothing.
  const int at = bar.Position();
  mouse.Press(Qt::RightButton, p - QPoint(60, 0));
  mouse.Move(p - QPoint(30, 0));
  mouse.Move(p);
  QTest::qWait(30);
  mouse.Release(Qt::RightButton, p);
  EXPECT_EQ(bar.Position(), at);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostRelease,
    ::testing::Values(LostReleaseCase{"NothingHappens", [](QWidget&, MouseDriver&, QPoint) {}, false},
                      LostReleaseCase{"AMoveElsewhereWithNoButton",
                                      [](QWidget&, MouseDriver& m, QPoint elsewhere) { m.Move(elsewhere); }, true},
                      LostReleaseCase{"ARightPressElsewhere",
                                      [](QWidget&, MouseDriver& m, QPoint elsewhere) {
                                        m.Press(Qt::RightButton, elsewhere);
                                        m.Release(Qt::RightButton, elsewhere);
                                      },
                                      true},
                      LostReleaseCase{"TheWindowHidden",
                                      [](QWidget& w, MouseDriver&, QPoint) {
                                        w.hide();
                                        w.show();
                                      },
                                      true},
                      LostReleaseCase{"AnotherWindowActivated",
                                      [](QWidget& w, MouseDriver&, QPoint) {
                                        auto* other = new QWidget(&w, Qt::Window);
                                        other->show();
                                        other->activateWindow();
                                        EXPECT_TRUE(QTest::qWaitForWindowActive(other));
                                      },
                                      false}),
    [](const ::testing::TestParamInfo<LostReleaseCase>& c) { return std::string(c.param.name); });

// The thumb taken by the left button whose release never came is let go at
// the first event that shows the left button up: a later drag with another
// button held does not take it along.
TEST(TrackBar, ThumbHeldByALostReleaseIsLetGo) {
  SliderInAWindow s;
  Bar& bar = *s.bar;
  MouseDriver mouse(&bar);
  const QPoint thumb = bar.Part(QStyle::SC_SliderHandle).center();
  mouse.Move(thumb);
  mouse.Press(Qt::LeftButton, thumb);
  ASSERT_TRUE(bar.isSliderDown());
  mouse.Forget(Qt::LeftButton);
  mouse.Move(s.Elsewhere());
  EXPECT_FALSE(bar.isSliderDown());
  mouse.Press(Qt::RightButton, thumb);
  mouse.Move(thumb + QPoint(40, 0));
  mouse.Release(Qt::RightButton, thumb + QPoint(40, 0));
  EXPECT_EQ(bar.Position(), 5);
}

// The left release lets go of the thumb also while another button is held:
// a move with that button over the slider then takes nothing along.
TEST(TrackBar, LeftReleaseLetsGoOfTheThumbWhateverElseIsHeld) {
  SliderInAWindow s;
  Bar& bar = *s.bar;
  MouseDriver mouse(&bar);
  const QPoint thumb = bar.Part(QStyle::SC_SliderHandle).center();
  mouse.Move(thumb);
  mouse.Press(Qt::LeftButton, thumb);
  mouse.Press(Qt::RightButton, thumb);
  mouse.Release(Qt::LeftButton, thumb);
  EXPECT_FALSE(bar.isSliderDown());
  mouse.Move(thumb + QPoint(40, 0));
  EXPECT_EQ(bar.Position(), 5);
  mouse.Release(Qt::RightButton, thumb + QPoint(40, 0));
}

// What a click on the groove does is the same under every style the
// application may have: the left button pages towards the click, by 2; no
// button makes the thumb jump to the click (Qt's styles make the middle one
// jump, some desktop styles the left one).
TEST(TrackBar, GrooveClicksPageUnderEveryStyle) {
  const QString saved = QApplication::style()->name();
  for (const QString& key : QStyleFactory::keys()) {
    SCOPED_TRACE(key.toStdString());
    QApplication::setStyle(key);
    Bar bar;
    bar.setRange(1, 50);
    bar.SetPosition(5);
    bar.resize(125, 48);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons, nullptr, &bar), int(Qt::NoButton));
    const QRect groove = bar.Part(QStyle::SC_SliderGroove);
    const QPoint nearEnd(groove.right() - 2, bar.Part(QStyle::SC_SliderHandle).center().y());
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
      QTest::mouseClick(&bar, b, Qt::NoModifier, nearEnd);
      EXPECT_EQ(bar.Position(), 5) << b;
    }
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, nearEnd);
    EXPECT_EQ(bar.Position(), 7);
  }
  QApplication::setStyle(saved);
}

}  // namespace
