// Each check catches the fault it is there for: the fault is planted right
// after the window's own handling of a move (before the checks look), in a
// stream that passes every check without it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checks.h"
#include "controls/timage.h"
#include "graphics/work_counter.h"

namespace {

using namespace graphics;

stream::Stream Parse(const char* text) {
  std::string error;
  const auto s = stream::ParseText(text, &error);
  EXPECT_TRUE(s) << error;
  return s.value_or(stream::Stream{});
}

// Paints one red pixel at (500, 400) through the canvas: reported and
// repainted like any drawing.
void ReportedStrayPixel(TForm1& f) {
  TCanvas& c = f.Image1->Canvas();
  const TColor saved = c.Brush.Color;
  c.Brush.Color = clRed;
  c.FillRect(500, 400, 501, 401);
  c.Brush.Color = saved;
}

struct PlantCase {
  const char* name;
  const char* setup;                      // runs first, with every check
  std::function<void(TForm1&)> onMove;    // the fault, done right after each handled move
  std::function<void(TForm1&)> beforeChecker;
  const char* step;                       // the action the fault comes with
  const char* fault;                      // what the report must say
};
void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }

class PlantedFaults : public ::testing::TestWithParam<PlantCase> {};

TEST_P(PlantedFaults, AreCaught) {
  const PlantCase& c = GetParam();
  stream::Driver driver;
  if (c.beforeChecker) c.beforeChecker(driver.Form());
  QObject context;
  bool armed = false;
  if (c.onMove) {
    QObject::connect(driver.Form().Image1, &TImage::OnMouseMove, &context, [&](QObject*, TShiftState, int, int) {
      if (armed) c.onMove(driver.Form());
    });
  }
  stream::Checker checker(driver);
  ASSERT_EQ(checker.Run(Parse(c.setup)), "");
  armed = true;
  const stream::Stream step = Parse(c.step);
  ASSERT_EQ(step.size(), 1u);
  const std::vector<std::string> faults = checker.Step(step[0]);
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
}

constexpr const char* kPenDrag = "pen clYellow mouse\nslider pen 7 drag\ntool pen\npress left 100 100";

std::vector<PlantCase> Cases() {
  std::vector<PlantCase> cases = {
      PlantCase{"PixelChangedWithoutReport", kPenDrag,
                [](TForm1& f) { const_cast<TBitmap&>(f.Image1->Picture()).MutableBits()[0] = 0xFFFF0000u; }, nullptr,
                "move 120 110", "1 pixels changed outside the reported areas, first (0,0) ff000000 -> ffff0000"},
      PlantCase{"ReportNotRepainted", kPenDrag, nullptr, [](TForm1& f) { f.Image1->Canvas().OnChange = nullptr; },
                "move 120 110", "reported but not repainted"},
      PlantCase{"StrayPixelDuringARectangleDrag", "fill clBlue mouse\ntool rectangle\npress left 10 10\nmove 40 40",
                ReportedStrayPixel, nullptr, "move 50 60",
                "pixel (500,400) outside the shape's extent is ffff0000, the snapshot has ff000000"},
      // The drag begins with the pen tool, so no snapshot exists; the mouse
      // is taken away to reach the ellipse tool.
      PlantCase{"StrayPixelDuringAnEllipseDragBeforeAnySnapshot",
                "tool pen\npress right 10 10\nlose-capture\ntool ellipse", ReportedStrayPixel, nullptr, "move 50 60",
                "(no snapshot yet: the picture before the move)"},
      PlantCase{"FreehandBeyondItsSegment", kPenDrag, ReportedStrayPixel, nullptr, "move-by 5 5",
                "freehand move from (100,100) to (105,105) with a 7 px pen reported [500,400 .. 500,400], beyond "
                "[97,97 .. 108,108]"},
  };
  // The work check exists only where the work is counted.
  if (work::kCounting) {
    cases.push_back({"WorkBeyondTheBound", kPenDrag,
                     [](TForm1&) {
                       const work::Operation op;
                       work::Steps(stream::kWorkFactor * 608 * 496 + 1);
                     },
                     nullptr, "move 120 110", "an operation took"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PlantedFaults, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<PlantCase>& c) { return std::string(c.param.name); });

}  // namespace
