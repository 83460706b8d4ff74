// The window's mouse router: which control each mouse event of real input
// (through Qt's window-system entry) reaches, and when the control holding
// the left capture is told it is lost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <string>
#include <vector>

#include "controls/mouserouter.h"
#include "mouse_driver.h"

namespace {

// A control that writes down the mouse events it receives.
class Spy : public QWidget {
 public:
  Spy(const char* name, std::vector<std::string>& log, QWidget* parent) : QWidget(parent), name_(name), log_(log) {
    setMouseTracking(true);
  }

 protected:
  bool event(QEvent* e) override {
    std::string what;
    switch (e->type()) {
      case QEvent::MouseButtonPress: what = "press"; break;
      case QEvent::MouseButtonDblClick: what = "double"; break;
      case QEvent::MouseButtonRelease: what = "release"; break;
      case QEvent::MouseMove: what = "move"; break;
      default:
        if (e->type() == MouseRouter::LeftCaptureLost()) what = "lost";
        break;
    }
    if (what.empty()) return QWidget::event(e);
    if (what != "lost") {
      const auto* m = static_cast<QMouseEvent*>(e);
      static const char* const kButtons[] = {"", " L", " R"};
      const int b = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 0;
      what += kButtons[b];
    }
    log_.push_back(std::string(name_) + " " + what);
    e->accept();
    return true;
  }

 private:
  const char* name_;
  std::vector<std::string>& log_;
};

// Controls a and b, 100 x 100 at (50, 50) and (200, 50), on a 400 x 300
// window whose background ("window") writes down what it gets too.
struct Step {
  enum Kind { Press, Release, Move, Forget, PressedElsewhere, Quick, Wheel, Hide, Deactivate } kind;
  Qt::MouseButton button = Qt::NoButton;
  QPoint at;  // in the window
};
constexpr QPoint kA(100, 100), kB(250, 100), kBackground(20, 250);
constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
Step Press(Qt::MouseButton b, QPoint p) { return {Step::Press, b, p}; }
Step Release(Qt::MouseButton b, QPoint p) { return {Step::Release, b, p}; }
Step Move(QPoint p) { return {Step::Move, Qt::NoButton, p}; }
// The button goes up elsewhere: Qt never sees the release.
Step Forget(Qt::MouseButton b) { return {Step::Forget, b, {}}; }
// The button went down outside the window: Qt never sees the press.
Step PressedElsewhere(Qt::MouseButton b) { return {Step::PressedElsewhere, b, {}}; }
// From here on, presses come fast enough for a double click.
Step Quick() { return {Step::Quick, Qt::NoButton, {}}; }
Step Wheel(QPoint p) { return {Step::Wheel, Qt::NoButton, p}; }
Step Hide() { return {Step::Hide, Qt::NoButton, {}}; }
// Another window takes the keyboard focus.
Step Deactivate() { return {Step::Deactivate, Qt::NoButton, {}}; }

struct RouteCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class Routing : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routing, SendsEachEventWhereTheDesktopWould) {
  std::vector<std::string> log;
  Spy window("window", log, nullptr);
  window.resize(400, 300);
  new Spy("a", log, &window);
  new Spy("b", log, &window);
  window.findChildren<Spy*>()[0]->setGeometry(50, 50, 100, 100);
  window.findChildren<Spy*>()[1]->setGeometry(200, 50, 100, 100);
  MouseRouter::Of(window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  MouseDriver mouse(&window);
  mouse.Move({390, 290});
  log.clear();
  QWidget other;
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case Step::Press: mouse.Press(s.button, s.at); break;
      case Step::Release: mouse.Release(s.button, s.at); break;
      case Step::Move: mouse.Move(s.at); break;
      case Step::Forget: mouse.Forget(s.button); break;
      case Step::PressedElsewhere: mouse.HoldElsewhere(s.button); break;
      case Step::Quick: mouse.SetStep(10); break;
      case Step::Wheel: {
        QWheelEvent e(s.at, window.mapToGlobal(s.at), QPoint(), QPoint(0, 120), mouse.Held(), Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.windowHandle(), &e);
        break;
      }
      case Step::Hide:
        window.hide();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        break;
      case Step::Deactivate:
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        break;
    }
  }
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Routing,
    ::testing::Values(
        // Qt alone would send everything to the background until the right
        // release: the router's steering of Qt's implicit grab at work.
        RouteCase{"ARightPressCapturesNothing",
                  {Move(kBackground), Press(R, kBackground), Move(kA), Press(L, kA), Move(kB), Release(L, kB),
                   Release(R, kB)},
                  {"window move", "window press R", "a move", "a press L", "a move", "a release L", "b release R"}},
        RouteCase{"ALeftPressCapturesEverything",
                  {Move(kA), Press(L, kA), Move(kB), Press(R, kB), Release(R, kB), Move(kBackground),
                   Release(L, kBackground), Move(kB)},
                  {"a move", "a press L", "a move", "a press R", "a release R", "a move", "a release L", "b move"}},
        RouteCase{"ButtonsPressedOutsideTheWindowGoNowhere",
                  {Move(kA), PressedElsewhere(R), Move(kB), Release(R, kB), Move(kA)},
                  {"a move", "a move"}},
        RouteCase{"ALostReleaseEndsTheCaptureAtTheFirstEventShowingTheLeftUp",
                  {Move(kA), Press(L, kA), Forget(L), Move(kB), Press(R, kB), Release(R, kB)},
                  {"a move", "a press L", "a lost", "b move", "b press R", "b release R"}},
        RouteCase{"AWheelShowingTheLeftUpEndsTheCapture",
                  {Move(kA), Press(L, kA), Forget(L), Wheel(kB), Press(R, kB)},
                  {"a move", "a press L", "a lost", "b move", "b press R"}},
        // The desktop gives the press without a move first where the pointer
        // has not moved since the release went elsewhere.
        RouteCase{"ALeftPressWhileTheLeftIsTakenForHeld",
                  {Move(kA), Press(L, kA), Forget(L), Press(L, kA), Move(kB), Release(L, kB)},
                  {"a move", "a press L", "a lost", "a press L", "a move", "a release L"}},
        RouteCase{"AHiddenWindowEndsTheCapture",
                  {Move(kA), Press(L, kA), Hide(), Forget(L), Move(kB)},
                  {"a move", "a press L", "a lost", "b move"}},
        RouteCase{"LosingTheFocusEndsNothing",
                  {Move(kA), Press(L, kA), Deactivate(), Move(kB), Release(L, kB), Move(kB + QPoint(5, 5))},
                  {"a move", "a press L", "a move", "a release L", "b move"}},
        // The second press of a double click comes as the double click,
        // which captures like a press.
        RouteCase{"ADoubleClickCapturesLikeAPress",
                  {Quick(), Move(kA), Press(L, kA), Release(L, kA), Press(L, kA), Move(kB), Release(L, kB)},
                  {"a move", "a press L", "a release L", "a double L", "a move", "a release L"}}),
    [](const ::testing::TestParamInfo<RouteCase>& c) { return std::string(c.param.name); });

// The number of the window's mouse events counts every one that reaches the
// window, whichever control gets it, and is that event's while it is
// delivered.
TEST(Routing, NumbersTheWindowsMouseEvents) {
  std::vector<std::string> log;
  QWidget window;
  window.resize(200, 100);
  auto* a = new Spy("a", log, &window);
  a->setGeometry(0, 0, 100, 100);
  const MouseRouter& router = MouseRouter::Of(window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<std::uint64_t> seenByA;
  struct Numbers : QObject {
    const MouseRouter& router;
    std::vector<std::uint64_t>& out;
    Numbers(const MouseRouter& r, std::vector<std::uint64_t>& o) : router(r), out(o) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseMove) out.push_back(router.EventNumber());
      return false;
    }
  } numbers(router, seenByA);
  a->installEventFilter(&numbers);
  MouseDriver mouse(&window);
  const std::uint64_t start = router.EventNumber();
  mouse.Move({10, 10});
  mouse.Move({150, 10});  // beside a
  mouse.Move({20, 10});
  mouse.Move({30, 10});
  EXPECT_EQ(seenByA, (std::vector<std::uint64_t>{start + 1, start + 3, start + 4}));
}

}  // namespace
