// The driver does what each action says, through the window's real input
// paths: a driver whose actions silently went nowhere would leave the fuzzer
// and the soak run testing nothing.
#include <gtest/gtest.h>

#include <QEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "driver.h"
#include "parse.h"
#include "unit1_testing.h"

namespace {

using namespace graphics;
using stream::Driver;

// What reaches the window's mouse handlers, one line per event.
class Recorder {
 public:
  // The receiver of these connections is context_, so they end when the Recorder is destroyed.
  // Make it after the Driver whose form it watches: declared in that order, it is also destroyed
  // first, while the form still exists.
  explicit Recorder(TForm1& f) {
    QObject::connect(f.Image1, &TImage::OnMouseDown, &context_,
                     [this](QObject*, TMouseButton b, TShiftState s, int x, int y) { Add("down", &b, s, x, y); });
    QObject::connect(f.Image1, &TImage::OnMouseMove, &context_,
                     [this](QObject*, TShiftState s, int x, int y) { Add("move", nullptr, s, x, y); });
    QObject::connect(f.Image1, &TImage::OnMouseUp, &context_,
                     [this](QObject*, TMouseButton b, TShiftState s, int x, int y) { Add("up", &b, s, x, y); });
  }
  const std::vector<std::string>& Events() const { return events_; }

 private:
  // Turns an event into one line of text, for example "down left [shift left] 10 20": what
  // happened, the button, the shift state in brackets and the position in the picture. b is null
  // for a move, which has no button of its own, and the button's name is then left out.
  void Add(const char* what, const TMouseButton* b, TShiftState s, int x, int y) {
    // Both tables are indexed by the enum values themselves, so the names have to stay in the
    // order of TMouseButton and TShiftStateEnum.
    static const char* const kButtons[] = {"left", "right", "middle", "extra1", "extra2"};
    static const char* const kShift[] = {"shift",  "alt",    "ctrl", "left",   "right",
                                         "middle", "double", "meta", "extra1", "extra2"};
    std::string line = what;
    if (b) line += std::string(" ") + kButtons[*b];
    line += " [";
    // The bound is the length of kShift. Walking the set in enum order makes the text independent
    // of how the stream wrote it: shift+ctrl and ctrl+shift both give "[shift ctrl]".
    for (int m = 0; m < 10; ++m) {
      if (!s.Contains(static_cast<TShiftStateEnum>(m))) continue;
      // Puts a space before a name unless it directly follows the bracket, so an empty set stays
      // "[]".
      if (line.back() != '[') line += ' ';
      line += kShift[m];
    }
    line += "] " + std::to_string(x) + " " + std::to_string(y);
    events_.push_back(line);
  }
  QObject context_;
  std::vector<std::string> events_;
};

// One stream and the exact event lines it has to produce. The name becomes the last part of the
// test's name, so it must be unique in the suite and made of letters, digits and underscores.
struct MouseCase {
  const char* name;
  const char* stream;
  std::vector<std::string> events;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseDelivery : public ::testing::TestWithParam<MouseCase> {};

// The recorder is connected before the stream runs, so the first event is caught too. Whole
// vectors are compared: an extra event, a missing one or a swapped pair fails just as a wrong
// position does.
TEST_P(MouseDelivery, ReachesTheHandlersAsADesktopWouldDeliverIt) {
  Driver d;
  Recorder r(d.Form());
  d.Run(Parse(GetParam().stream));
  EXPECT_EQ(r.Events(), GetParam().events);
}

// Positions count from the picture's top left corner, so the tool button at -90 26 lies to the
// left of it. A press lists its own button among those held, and a release no longer does: "down
// left [left]" is followed by "up left []". The move put in front of a release still shows the
// button held.
INSTANTIATE_TEST_SUITE_P(
    Streams, MouseDelivery,
    ::testing::Values(
        // Qt moves the pointer to where a press or release happens first.
        MouseCase{"PressMoveRelease",
                  "press left 10 20\nmove 30 40\nrelease left 30 40",
                  {"move [] 10 20", "down left [left] 10 20", "move [left] 30 40", "up left [] 30 40"}},
        MouseCase{
            "EveryButtonWithModifiers",
            "press right shift+ctrl 5 5\nrelease right alt+meta 5 5\npress middle 6 6\nrelease middle 6 6\n"
            "press extra1 alt 7 7\nrelease extra1 7 7\npress extra2 8 8\nrelease extra2 8 8",
            {"move [shift ctrl] 5 5", "down right [shift ctrl right] 5 5", "up right [alt meta] 5 5", "move [] 6 6",
             "down middle [middle] 6 6", "up middle [] 6 6", "move [alt] 7 7", "down extra1 [alt extra1] 7 7",
             "up extra1 [] 7 7", "move [] 8 8", "down extra2 [extra2] 8 8", "up extra2 [] 8 8"}},
        MouseCase{"QuickSecondPressIsADoubleClick",
                  "press left 50 50\nrelease left 50 50\npress left quick 50 50\nrelease left 50 50",
                  {"move [] 50 50", "down left [left] 50 50", "up left [] 50 50", "down left [left double] 50 50",
                   "up left [] 50 50"}},
        MouseCase{"SlowSecondPressIsNot",
                  "press left 50 50\nrelease left 50 50\npress left 50 50",
                  {"move [] 50 50", "down left [left] 50 50", "up left [] 50 50", "down left [left] 50 50"}},
        MouseCase{"PressOfAHeldButtonReleasesItFirst",
                  "press left 1 1\npress left 2 2",
                  {"move [] 1 1", "down left [left] 1 1", "move [left] 2 2", "up left [] 2 2", "down left [left] 2 2"}},
        MouseCase{"ExtremeCoordinatesDuringACapturedDrag",
                  "press left 0 0\nmove -32768 32767\nmove 32767 -32768\nrelease left -32768 -32768",
                  {"move [] 0 0", "down left [left] 0 0", "move [left] -32768 32767", "move [left] 32767 -32768",
                   "move [left] -32768 -32768", "up left [] -32768 -32768"}},
        MouseCase{
            "MoveByStartsFromTheParkedPointer", "move-by 110 20\nmove-by -3 127", {"move [] 10 10", "move [] 7 137"}},
        // Qt drops the release of a button it never saw go down.
        MouseCase{"ReleaseWithoutPress", "release right 40 40", {}},
        MouseCase{"LostCaptureStopsDeliveryOutsideThePicture",
                  "press left 10 10\nlose-capture\nmove -50 -50\nmove 20 20",
                  {"move [] 10 10", "down left [left] 10 10", "move [] 20 20"}},
        // The pointer is taken to the button with the button held, then
        // the button is let go (over the button, so the picture gets that
        // release) and pressed again there.
        MouseCase{"ControlClickDuringACapturedDrag",
                  "press left 10 10\ntool pen",
                  {"move [] 10 10", "down left [left] 10 10", "move [left] -90 26", "up left [] -90 26"}},
        MouseCase{"NothingAfterClose", "close\npress left 10 10\nmove 20 20", {}}),
    [](const ::testing::TestParamInfo<MouseCase>& c) { return std::string(c.param.name); });

// A stream and a check of what it left behind. The check gets the driver itself because it reads
// the live form and canvas, so it has to run before the driver goes out of scope.
struct CommandCase {
  const char* name;
  const char* stream;
  std::function<void(Driver&)> check;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, TakeEffectThroughTheirControls) {
  Driver d;
  d.Run(Parse(GetParam().stream));
  GetParam().check(d);
}

TCanvas& CanvasOf(Driver& d) { return d.Form().Image1->Canvas(); }
// Colour and width are compared together because the pen slider changes both: the slider cases
// expect clWhite with the new width, while picking a colour leaves the width at 1.
void ExpectPen(Driver& d, TColor color, int width) {
  EXPECT_EQ(CanvasOf(d).Pen.Color, color);
  EXPECT_EQ(CanvasOf(d).Pen.Width, width);
}
// Compares whole 32-bit pixels, so the alpha byte has to be opaque as well. It stops at the first
// other pixel, and a bitmap without pixels counts as black.
bool AllBlack(const TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.PixelAt(x, y) != 0xFF000000u) return false;
  return true;
}

// The pen slider starts at 5 although the pen itself starts 1 wide. That is why
// GrooveClicksPageBy2 ends at 7: two clicks towards 50 go from 5 to 7 and 9, and one click towards
// 1 goes back to 7.
INSTANTIATE_TEST_SUITE_P(
    Streams, Commands,
    ::testing::Values(
        CommandCase{"PenTool", "tool pen", [](Driver&) { EXPECT_EQ(ReadDrawingStateForTests().Rezim, rePero); }},
        CommandCase{"RectangleTool", "tool rectangle",
                    [](Driver&) { EXPECT_EQ(ReadDrawingStateForTests().Rezim, reObdlznik); }},
        CommandCase{"EllipseTool", "tool ellipse",
                    [](Driver&) { EXPECT_EQ(ReadDrawingStateForTests().Rezim, reElipsa); }},
        CommandCase{"ToolClickEndsADragThenSelects", "tool rectangle\npress left 10 10\ntool pen",
                    [](Driver&) {
                      // The left button has to come up before it can press the tool button. That
                      // release ends the drag, so the new tool is selected and Drawing is false by
                      // the time the check runs.
                      EXPECT_EQ(ReadDrawingStateForTests().Rezim, rePero);
                      EXPECT_FALSE(ReadDrawingStateForTests().Drawing);
                    }},
        CommandCase{"LineToolAgain", "tool pen\ntool line",
                    [](Driver&) { EXPECT_EQ(ReadDrawingStateForTests().Rezim, reCiara); }},
        CommandCase{"PenColourByMouse", "pen clRed mouse", [](Driver& d) { ExpectPen(d, clRed, 1); }},
        CommandCase{"DesktopPenColourByKeys", "pen clBtnFace keys", [](Driver& d) { ExpectPen(d, clBtnFace, 1); }},
        CommandCase{"FirstAndLastEntriesByKeys", "pen clForm keys\nfill clForm keys\npen clBlack keys",
                    [](Driver& d) {
                      // The pen goes to clForm and back to clBlack, while the fill list is used
                      // once and keeps clForm. This also shows that keys meant for one list do not
                      // reach the other.
                      ExpectPen(d, clBlack, 1);
                      EXPECT_EQ(CanvasOf(d).Brush.Color, clForm);
                    }},
        CommandCase{"FillColoursByMouseAndKeys", "fill clLime keys\nfill clYellow mouse\nfill clNavy keys",
                    [](Driver& d) { EXPECT_EQ(CanvasOf(d).Brush.Color, clNavy); }},
        // The entry is out of sight: the wheel brings it in before the click.
        CommandCase{"EntryOutOfSightByMouse", "fill clWhite mouse",
                    [](Driver& d) {
                      EXPECT_EQ(CanvasOf(d).Brush.Color, clWhite);
                      // A top row above 0 shows that the list really was scrolled, and that the
                      // entry was not chosen some other way while out of sight.
                      EXPECT_GT(d.Form().ColorListBox2->verticalScrollBar()->value(), 0);
                    }},
        // Tab takes the focus from zmaz to the fill list.
        CommandCase{"TypedNameInTheFocusedList", "key tab\ntype clRe",
                    [](Driver& d) { EXPECT_EQ(CanvasOf(d).Brush.Color, clRed); }},
        CommandCase{"PenSliderByKeys", "slider pen 13 keys", [](Driver& d) { ExpectPen(d, clWhite, 13); }},
        CommandCase{"PenSliderDraggedBothWays", "slider pen 50 drag\nslider pen 1 drag",
                    [](Driver& d) { ExpectPen(d, clWhite, 1); }},
        CommandCase{"GrooveClicksPageBy2", "slider pen 50 click\nslider pen 50 click\nslider pen 1 click",
                    [](Driver& d) { ExpectPen(d, clWhite, 7); }},
        CommandCase{"EraserTakesTheEraserSlider", "pen clRed mouse\nslider eraser 30 drag\neraser mouse",
                    [](Driver& d) {
                      // The eraser replaces the red pen picked earlier, takes its width of 30 from
                      // the second slider, and turns the brush black too.
                      ExpectPen(d, clBlack, 30);
                      EXPECT_EQ(CanvasOf(d).Brush.Color, clBlack);
                    }},
        CommandCase{"EraserByKeys", "slider eraser 7 keys\nfill clRed mouse\neraser keys",
                    [](Driver& d) {
                      ExpectPen(d, clBlack, 7);
                      EXPECT_EQ(CanvasOf(d).Brush.Color, clBlack);
                    }},
        CommandCase{"DrawnThenClearedByMouse",
                    "fill clRed mouse\ntool rectangle\npress left 10 10\nmove 100 100\nrelease left 100 100\n"
                    "clear mouse",
                    [](Driver& d) { EXPECT_TRUE(AllBlack(d.Form().Image1->Picture())); }},
        CommandCase{"ClearByKeysDuringADrag",
                    "fill clRed mouse\ntool ellipse\npress left 10 10\nmove 100 100\nclear keys",
                    [](Driver& d) {
                      EXPECT_TRUE(AllBlack(d.Form().Image1->Picture()));
                      // Clearing by key leaves the mouse button down, so the picture goes black
                      // while the drag carries on.
                      EXPECT_TRUE(ReadDrawingStateForTests().Drawing);
                    }},
        CommandCase{"Resize", "resize 700 400", [](Driver& d) { EXPECT_EQ(d.Form().size(), QSize(700, 400)); }},
        CommandCase{"Close", "close",
                    [](Driver& d) {
                      // Closing hides the window but does not destroy it: the form can still be
                      // asked for its state for as long as the driver lives.
                      EXPECT_TRUE(d.Closed());
                      EXPECT_FALSE(d.Form().isVisible());
                    }}),
    [](const ::testing::TestParamInfo<CommandCase>& c) { return std::string(c.param.name); });

// A drawn stroke reaches the picture: the driver's input is the program's.
TEST(Driver, StrokesReachThePicture) {
  Driver d;
  // The move starts from the press at 100 100, so move-by 50 0 draws along row 100 to x 150, where
  // the button is let go.
  d.Run(Parse("pen clRed mouse\ntool pen\npress left 100 100\nmove-by 50 0\nrelease left 150 100"));
  // Column 120 lies inside the stroke, so it is opaque red on row 100. One row down it is still
  // black, because the pen is 1 wide.
  EXPECT_EQ(d.Form().Image1->Picture().PixelAt(120, 100), 0xFFFF0000u);
  EXPECT_EQ(d.Form().Image1->Picture().PixelAt(120, 101), 0xFF000000u);
}

// A place lands on the part it names, as the window lays it out, in the
// fonts in force and the application's style.
TEST(Driver, PlacesLandOnThePartsTheyName) {
  Driver d;
  TForm1& f = d.Form();
  // Moves the pointer to a place and returns it in window coordinates. Pointer() counts from the
  // picture's corner, hence the added picture position. The same driver serves the whole test, so
  // the pointer stays where the last call left it.
  auto at = [&](const char* place) {
    d.Run(Parse((std::string("move on ") + place).c_str()));
    return d.Pointer() + f.Image1->pos();
  };
  EXPECT_EQ(at("obdlznik"), f.obdlznik->geometry().center());
  // Neither action names a new place, so the pointer must stay put and the click must land on the
  // button reached just before.
  d.Run(Parse("press left here\nrelease left here"));
  EXPECT_EQ(d.Pointer() + f.Image1->pos(), f.obdlznik->geometry().center()) << "here: where the pointer is";
  EXPECT_EQ(ReadDrawingStateForTests().Rezim, reObdlznik) << "clicked where the pointer is";
  // The viewport holds the rows without the list's frame or scroll bar. It is a child of the list,
  // so its corner has to be mapped to the window before it can be compared with the label's
  // geometry.
  const QRect rows(f.ColorListBox2->viewport()->mapTo(&f, QPoint(0, 0)), f.ColorListBox2->viewport()->size());
  // Where the label reaches into the rows (in a small face, with a wide
  // frame, it stops short of them), in both; else the label's centre.
  const QPoint strip = at("Label3 & ColorListBox2 rows");
  if (f.Label3->geometry().intersects(rows)) {
    EXPECT_TRUE(f.Label3->geometry().contains(strip) && rows.contains(strip));
  } else {
    EXPECT_EQ(strip, f.Label3->geometry().center());
  }
  const QPoint row = at("ColorListBox2 row 2");
  // indexAt() expects viewport coordinates, so the window point is mapped back first.
  EXPECT_EQ(f.ColorListBox2->indexAt(f.ColorListBox2->viewport()->mapFrom(&f, row)).row(), 2);
  // A row out of sight: the list's centre.
  EXPECT_EQ(at("ColorListBox2 row 40"), f.ColorListBox2->geometry().center());
  TTrackBar& bar = *f.TrackBar1;
  const QPoint thumb = bar.mapFrom(&f, at("TrackBar1 thumb 30"));
  // The options describe the slider as it would be at 30. The call above moved the pointer and not
  // the slider, so its present value would put the thumb elsewhere.
  const QStyleOptionSlider o = SliderOption(bar, 30);
  EXPECT_EQ(bar.style()->hitTestComplexControl(QStyle::CC_Slider, &o, thumb, &bar), QStyle::SC_SliderHandle);
  QScrollBar& scroll = *f.ColorListBox1->verticalScrollBar();
  // The handle's place, and with it the page areas around it, depends on the value, so the options
  // are built for the value the bar has now.
  const QStyleOptionSlider b = ScrollBarOption(scroll, scroll.value());
  for (const auto& [place, part] : {std::pair{"ColorListBox1 add-page", QStyle::SC_ScrollBarAddPage},
                                    std::pair{"ColorListBox1 handle", QStyle::SC_ScrollBarSlider},
                                    std::pair{"ColorListBox1 add-line", QStyle::SC_ScrollBarAddLine}}) {
    EXPECT_EQ(scroll.style()->hitTestComplexControl(QStyle::CC_ScrollBar, &b, scroll.mapFrom(&f, at(place)), &scroll),
              part)
        << place;
  }
}

// Each stream starts afresh, whatever the one before left behind.
TEST(Driver, EachStartsFromTheInitialState) {
  {
    Driver d;
    // Ends in the middle of a drag, with another tool, width and colour chosen and the left button
    // still down. The inner block then destroys this driver before the next one is made.
    d.Run(Parse("tool ellipse\nslider pen 20 drag\nfill clRed mouse\npress left 10 10\nmove 200 200"));
  }
  Driver d;
  // Read after the second driver is built and before it runs anything, so it shows the state that
  // construction alone gives.
  const DrawingStateView st = ReadDrawingStateForTests();
  EXPECT_FALSE(st.Drawing);
  EXPECT_EQ(st.Rezim, reCiara);
  EXPECT_EQ(st.X0, 0);
  EXPECT_EQ(st.Y0, 0);
  ExpectPen(d, clBlack, 1);
  EXPECT_TRUE(AllBlack(d.Form().Image1->Picture()));
  EXPECT_EQ(d.Held(), Qt::NoButton);
  // The parked pointer lies outside the picture, above and to the left.
  // MoveByStartsFromTheParkedPointer builds on it: -100 + 110 and -10 + 20 give its first move, to
  // 10 10.
  EXPECT_EQ(d.Pointer(), QPoint(-100, -10));
}

// What a freehand move repaints: no more than the segment's bounding box
// grown by the pen's reach, and all of the segment's pixels.
class PaintArea : public QObject {
 public:
  // The union of what all paint events asked for since the filter was installed, in the watched
  // widget's coordinates.
  QRegion region;
  // Returns false so that the event goes on to the widget: the filter watches the painting without
  // stopping it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

struct SegmentCase {
  int width;
  QPoint from, to;
};

class FreehandRepaint : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(FreehandRepaint, CoversOnlyTheSegmentAndItsPen) {
  const SegmentCase& c = GetParam();
  Driver d;
  d.Run(Parse("pen clRed mouse\ntool pen"));
  d.Perform({.kind = stream::Kind::Slider, .index = c.width, .via = std::uint8_t(stream::SliderVia::Drag)});
  d.Perform({.kind = stream::Kind::Press, .x = c.from.x(), .y = c.from.y()});
  // The filter goes in after the press and comes out straight after the move, so the region holds
  // just what that one move repainted.
  PaintArea paint;
  d.Form().Image1->installEventFilter(&paint);
  d.Perform({.kind = stream::Kind::Move, .x = c.to.x(), .y = c.to.y()});
  d.Form().Image1->removeEventFilter(&paint);
  const int w = c.width;
  // An even width reaches one pixel further to the left and up than to the right and down. Width
  // 50 from 300,200 to 250,120 allows x 225 to 324 and y 95 to 224; width 1 adds nothing. QRect
  // made from two points includes both corners.
  const QRect limit(QPoint(std::min(c.from.x(), c.to.x()) - w / 2, std::min(c.from.y(), c.to.y()) - w / 2),
                    QPoint(std::max(c.from.x(), c.to.x()) + (w - 1) / 2, std::max(c.from.y(), c.to.y()) + (w - 1) / 2));
  EXPECT_TRUE((paint.region - limit).isEmpty())
      << "repainted " << paint.region.boundingRect().x() << "," << paint.region.boundingRect().y() << " "
      << paint.region.boundingRect().width() << "x" << paint.region.boundingRect().height();
  // Everything the segment painted on the picture was repainted.
  const TBitmap& p = d.Form().Image1->Picture();
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      if (p.PixelAt(x, y) != 0xFF000000u) {
        // A new driver's picture is all black, so a pixel of another colour was drawn in this
        // test. The assertion ends the test at the first pixel missed instead of reporting
        // thousands.
        ASSERT_TRUE(paint.region.contains(QPoint(x, y))) << x << "," << y;
      }
  // The limit check above passes for an empty region, so this makes sure that the move repainted
  // something at all.
  EXPECT_FALSE(paint.region.isEmpty());
}

// The last segment runs up to y -390, far above the picture, with a wide pen. Its limit is x -15
// to 34 and y -415 to 34, so the bounds may be negative.
INSTANTIATE_TEST_SUITE_P(
    Segments, FreehandRepaint,
    ::testing::Values(SegmentCase{1, {100, 100}, {108, 104}}, SegmentCase{5, {100, 100}, {108, 104}},
                      SegmentCase{50, {100, 100}, {108, 104}}, SegmentCase{1, {300, 200}, {250, 120}},
                      SegmentCase{5, {300, 200}, {250, 120}}, SegmentCase{50, {300, 200}, {250, 120}},
                      SegmentCase{50, {590, 480}, {700, 600}}, SegmentCase{50, {10, 10}, {10, 10 - 400}}));

}  // namespace
