// Drawing on the real window: user actions on its controls and mouse input on
// its picture, each result compared pixel for pixel with the same drawing
// operations done directly on a black picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/ttrackbar.h"
#include "pad.h"
#include "unit1_testing.h"

namespace {

using namespace graphics;

// One case told twice: `act` drives the real window, `expected` draws straight on a canvas, and
// the test compares the two pictures. `name` also becomes the end of the test's name, so within a
// suite it must be unique and made of letters, digits and underscores only.
struct StrokeCase {
  const char* name;
  std::function<void(Pad&)> act;
  std::function<void(TCanvas&)> expected;
  bool blank = false;  // the case is that nothing shows
};

// Without this GoogleTest would show a failing case as the raw bytes of the struct.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

// Both suites below, Mouse and Commands, run the same test body through this fixture; they differ
// only in their cases.
class Strokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Strokes, LeaveTheExpectedPicture) {
  // A new window for each case, so no tool, colour or drag carries over from the one before.
  Pad pad;
  GetParam().act(pad);
  // `blank` is held to in both directions: a case marked blank whose expected picture shows
  // something fails too.
  const auto expected = Expected(GetParam().expected);
  // A case whose expected picture is black would pass with no drawing at all.
  ASSERT_EQ(ShowsAnything(*expected), !GetParam().blank) << "the expected picture itself is wrong";
  EXPECT_TRUE(SamePicture(pad.Picture(), *expected));
}

// A red pen of width 6 (the slider makes it white, the list red again) and a
// lime fill.
void RedPenLimeFill(Pad& p) {
  // The slider must come first. In the other order the pen would stay white and the cases that
  // expect red would fail.
  p.Slide(p.Form().TrackBar1, 6);
  p.PickPen(clRed);
  p.PickFill(clLime);
}
// Sets the canvas directly. Unlike on the window, setting the width here does not touch the
// colour, so the order is free.
void Pen(TCanvas& c, TColor color, int width) {
  c.Pen.Color = color;
  c.Pen.Width = width;
}
// The counterpart for the expected side: it ends with the same pen and brush as the overload for
// Pad, so both halves of a case can begin with the same call.
void RedPenLimeFill(TCanvas& c) {
  Pen(c, clRed, 6);
  c.Brush.Color = clLime;
}

// A release handed to the picture at a position where no move went before.
void ReleaseWithoutMove(Pad& p, QPoint at) {
  // The driver does not send this release, so it has to be told that the button is up; otherwise
  // its next event would still report the left button as held.
  p.Mouse().Forget(Qt::LeftButton);
  // Sent straight to the widget because Qt's window-system entry puts a move before a release at a
  // new position, and that move would reshape the drawing. No button is given as held, since the
  // state is the one after the release.
  QMouseEvent e(QEvent::MouseButtonRelease, at, p.Form().Image1->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(p.Form().Image1, &e);
}

// How presses, moves and releases become strokes. A case can be run alone by its full name, such
// as Mouse/Strokes.LeaveTheExpectedPicture/FreehandChainsItsMoves.
INSTANTIATE_TEST_SUITE_P(
    Mouse, Strokes,
    ::testing::Values(
        StrokeCase{"StrokesAtStartAreBlackOnBlack",
                   [](Pad& p) {
                     // No colour is picked here, so the stroke is made with the pen a new window
                     // starts with.
                     p.Click(p.Form().pero);
                     p.Drag({{100, 100}, {200, 150}, {300, 100}});
                   },
                   [](TCanvas&) {}, true},
        StrokeCase{"PressAndReleaseWithoutMoveLeavesNoMark",
                   [](Pad& p) {
                     // With red and lime set, a mark left by any of the tools would show on the
                     // black picture.
                     RedPenLimeFill(p);
                     for (TSpeedButton* tool : {p.Form().pero, p.Form().obdlznik, p.Form().elipsa, p.Form().Ciara}) {
                       p.Click(tool);
                       // A single point makes a press and a release with no move between them.
                       // Four tools with two buttons give eight such clicks, and a mark from any
                       // one of them fails the case.
                       p.Drag({{100, 100}});
                       p.Drag({{300, 200}}, Qt::RightButton);
                     }
                   },
                   [](TCanvas&) {}, true},
        StrokeCase{"FreehandChainsItsMoves",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().pero);
                     // The first point is the press and the other two are moves, so two segments
                     // are expected: (100, 100) to (150, 120), and from there to (200, 200).
                     p.Drag({{100, 100}, {150, 120}, {200, 200}});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.MoveTo(100, 100);
                     c.LineTo(150, 120);
                     c.LineTo(200, 200);
                   }},
        StrokeCase{"RectangleDraggedUpLeftCoversTheSameBox",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().obdlznik);
                     // The drag ends above and to the left of its press, so the corners arrive in
                     // reverse order.
                     p.Drag({{300, 200}, {200, 120}});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     // The same box with its corners sorted: left 200, top 120, right 300, bottom
                     // 200.
                     c.Rectangle(200, 120, 300, 200);
                   }},
        StrokeCase{"EllipseDraggedUpLeftCoversTheSameBox",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().elipsa);
                     // The same drag as for the rectangle, as each tool has to cope with reversed
                     // corners.
                     p.Drag({{300, 200}, {200, 120}});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.Ellipse(200, 120, 300, 200);
                   }},
        StrokeCase{"OnlyTheLatestPreviewShows",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().obdlznik);
                     // Three previews, of which only the last, to (200, 130), may stay. The first
                     // reaches further both ways and the second further down, to 250, so what is
                     // left of either would show outside the final box.
                     p.Drag({{100, 100}, {400, 300}, {150, 250}, {200, 130}});
                     p.Click(p.Form().elipsa);
                     // A second shape with a larger preview first: taking that preview away must
                     // leave the finished rectangle as it is.
                     p.Drag({{350, 300}, {550, 450}, {450, 400}});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.Rectangle(100, 100, 200, 130);
                     c.Ellipse(350, 300, 450, 400);
                   }},
        StrokeCase{"ShapeIsTheLastMovesNotTheRelease",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().obdlznik);
                     // Done step by step instead of with Drag, so that the release can be sent on
                     // its own.
                     p.Mouse().Move({100, 100});
                     p.Mouse().Press(Qt::LeftButton, {100, 100});
                     p.Mouse().Move({200, 150});
                     // The release lies 60 pixels to the right of the last move and 70 below it. A
                     // shape that took its corner from the release would end at (260, 220) and not
                     // at (200, 150).
                     ReleaseWithoutMove(p, {260, 220});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.Rectangle(100, 100, 200, 150);
                   }},
        StrokeCase{"LineToolChainsThePressPointsFromTheOrigin",
                   [](Pad& p) {
                     // No tool is clicked, so the case also relies on a new window starting with
                     // the line tool.
                     p.PickPen(clRed);
                     // Only the press point counts for this tool: the moves to (120, 60) and (300,
                     // 90) must leave no line, and neither must the one to (10, 10) in the next
                     // drag.
                     p.Drag({{100, 50}, {120, 60}, {300, 90}});
                     p.Drag({{200, 80}, {10, 10}});
                   },
                   [](TCanvas& c) {
                     c.Pen.Color = clRed;
                     // There is no MoveTo before this, so the line starts where a new canvas has
                     // its position, at the origin. The next one goes on from (100, 50), joining
                     // the two presses.
                     c.LineTo(100, 50);
                     c.LineTo(200, 80);
                   }},
        StrokeCase{"MovesWithoutADragDrawNothing",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().pero);
                     // Moves before the first press: if they drew, there would be a line from (50,
                     // 50) to (150, 80).
                     p.Mouse().Move({50, 50});
                     p.Mouse().Move({150, 80});
                     p.Drag({{100, 100}, {200, 100}});
                     // Moves after the release: a drag that was still on would add lines to (300,
                     // 300) and (400, 100).
                     p.Mouse().Move({300, 300});
                     p.Mouse().Move({400, 100});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.MoveTo(100, 100);
                     c.LineTo(200, 100);
                   }},
        StrokeCase{"LeftDragLeavingThePictureKeepsDrawingCutOff",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().pero);
                     // The picture is 608 by 496, so the two points with x = 700 lie outside it.
                     // Qt keeps sending the moves to the widget where the left button went down,
                     // so the stroke goes on out there.
                     p.Drag({{580, 100}, {700, 100}, {700, 560}, {500, 300}});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.MoveTo(580, 100);
                     // The outside points are used as they are and the canvas cuts the lines off.
                     // Clamping them to the edge would change the slopes, most visibly on the way
                     // back from (700, 560) to (500, 300).
                     c.LineTo(700, 100);
                     c.LineTo(700, 560);
                     c.LineTo(500, 300);
                   }},
        StrokeCase{"RightReleaseOutsideKeepsTheDragOn",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().pero);
                     MouseDriver& m = p.Mouse();
                     m.Move({100, 100});
                     m.Press(Qt::RightButton, {100, 100});
                     m.Move({150, 100});
                     m.Move({-20, 100});  // beside the picture: not seen
                     m.Move({-20, 300});
                     // Unlike the left button in the case before, this release does not reach the
                     // picture, so the drag is still on when the pointer comes back.
                     m.Release(Qt::RightButton, {-20, 300});
                     m.Move({100, 200});  // back over the picture, no button held
                     m.Move({200, 200});
                     p.Drag({{200, 200}});  // a click where the pointer is ends it
                     // The click has ended the drag, so this move must add nothing.
                     m.Move({300, 300});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.MoveTo(100, 100);
                     c.LineTo(150, 100);
                     // Straight on from (150, 100), the last point seen inside: the two positions
                     // at x = -20 leave no trace in the chain.
                     c.LineTo(100, 200);
                     c.LineTo(200, 200);
                   }},
        StrokeCase{"SecondButtonRestartsTheDrag",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().obdlznik);
                     MouseDriver& m = p.Mouse();
                     m.Move({50, 50});
                     m.Press(Qt::LeftButton, {50, 50});
                     m.Move({100, 100});
                     m.Move({200, 200});
                     // This press finishes the first rectangle at its last move, (50, 50) to (200,
                     // 200), and starts another one from (200, 200).
                     m.Press(Qt::RightButton, {200, 200});
                     m.Move({250, 260});
                     m.Release(Qt::RightButton, {250, 260});
                     m.Move({400, 400});  // left still held: the drag has ended
                     // No drag is left to end here, so neither this release nor the move before it
                     // may change the two rectangles.
                     m.Release(Qt::LeftButton, {400, 400});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.Rectangle(50, 50, 200, 200);
                     c.Rectangle(200, 200, 250, 260);
                   }},
        StrokeCase{"DoubleClickIsTwoDrags",
                   [](Pad& p) {
                     RedPenLimeFill(p);
                     p.Click(p.Form().pero);
                     MouseDriver& m = p.Mouse();
                     m.SetStep(10);  // fast enough for Qt to make a double click
                     m.Move({100, 100});
                     m.Press(Qt::LeftButton, {100, 100});
                     m.Move({104, 100});
                     m.Release(Qt::LeftButton, {104, 100});
                     m.Move({100, 103});
                     // Each event is 10 ms after the one before, so this press comes 40 ms after
                     // the first and 3 pixels from it. Qt delivers it as a double click in place
                     // of a plain press, and the picture has to begin a drag from it all the same.
                     m.Press(Qt::LeftButton, {100, 103});
                     m.Move({200, 150});
                     m.Release(Qt::LeftButton, {200, 150});
                   },
                   [](TCanvas& c) {
                     RedPenLimeFill(c);
                     c.MoveTo(100, 100);
                     c.LineTo(104, 100);
                     // The second stroke starts at its own press and is not joined to (104, 100).
                     // If the double click were ignored, the stroke to (200, 150) would be
                     // missing.
                     c.MoveTo(100, 103);
                     c.LineTo(200, 150);
                   }}),
    [](const ::testing::TestParamInfo<StrokeCase>& c) { return std::string(c.param.name); });

// What the sliders, colour lists, eraser and clear button do to the pen and brush, made visible by
// drawing afterwards. The order of the commands matters in these cases.
INSTANTIATE_TEST_SUITE_P(Commands, Strokes,
                         ::testing::Values(StrokeCase{"WidthSliderGivesAWhitePen",
                                                      [](Pad& p) {
                                                        p.PickPen(clRed);
                                                        // Colour first and slider second, the reverse of
                                                        // RedPenLimeFill, so the white that the slider
                                                        // brings stays in the stroke.
                                                        p.Slide(p.Form().TrackBar1, 9);
                                                        p.Click(p.Form().pero);
                                                        p.Drag({{100, 100}, {200, 100}});
                                                      },
                                                      [](TCanvas& c) {
                                                        Pen(c, clWhite, 9);
                                                        c.MoveTo(100, 100);
                                                        c.LineTo(200, 100);
                                                      }},
                                           StrokeCase{"PickingThePenColourAgainAfterTheSlider",
                                                      [](Pad& p) {
                                                        p.PickPen(clRed);
                                                        p.Slide(p.Form().TrackBar1, 7);
                                                        // The second pick has to bring red back and leave
                                                        // the width from the slider at 7.
                                                        p.PickPen(clRed);
                                                        p.Click(p.Form().pero);
                                                        p.Drag({{100, 100}, {200, 100}});
                                                      },
                                                      [](TCanvas& c) {
                                                        Pen(c, clRed, 7);
                                                        c.MoveTo(100, 100);
                                                        c.LineTo(200, 100);
                                                      }},
                                           StrokeCase{"PickingThePenColourAgainAfterTheEraserKeepsItsWidth",
                                                      [](Pad& p) {
                                                        p.Slide(p.Form().TrackBar1, 7);
                                                        p.PickPen(clRed);
                                                        // A width different from the 7 above, so the stroke
                                                        // tells which of the two the pen ended up with.
                                                        p.Slide(p.Form().TrackBar2, 11);
                                                        p.Click(p.Form().guma);
                                                        // Takes the pen out of the eraser's black, but only
                                                        // in colour: the stroke is red and still 11 wide,
                                                        // not 7 again.
                                                        p.PickPen(clRed);
                                                        p.Click(p.Form().pero);
                                                        p.Drag({{100, 100}, {200, 100}});
                                                      },
                                                      [](TCanvas& c) {
                                                        Pen(c, clRed, 11);
                                                        c.MoveTo(100, 100);
                                                        c.LineTo(200, 100);
                                                      }},
                                           StrokeCase{"PenListClickWithNothingHighlightedGivesWhite",
                                                      [](Pad& p) {
                                                        // The handler is called directly, because a real
                                                        // click on a row would highlight it and the state
                                                        // meant here would be gone.
                                                        p.Form().ColorListBox1Click(p.Form().ColorListBox1);
                                                        p.Click(p.Form().pero);
                                                        p.Drag({{100, 100}, {200, 100}});
                                                      },
                                                      [](TCanvas& c) {
                                                        // Only the colour is set: the width is left as it
                                                        // starts on both sides.
                                                        c.Pen.Color = clWhite;
                                                        c.MoveTo(100, 100);
                                                        c.LineTo(200, 100);
                                                      }},
                                           StrokeCase{"EraserWipesWithItsWidthAndBlackFill",
                                                      [](Pad& p) {
                                                        // The eraser draws in black, which would not show on
                                                        // a black picture, so the whole 608 by 496 is
                                                        // painted white first.
                                                        p.Canvas().Brush.Color = clWhite;
                                                        p.Canvas().FillRect(0, 0, 608, 496);
                                                        // Gives the eraser a red pen and a lime fill to
                                                        // replace; whatever it left of them would show in
                                                        // the drawings below.
                                                        RedPenLimeFill(p);
                                                        p.Slide(p.Form().TrackBar2, 9);
                                                        p.Click(p.Form().guma);
                                                        p.Click(p.Form().pero);
                                                        p.Drag({{100, 100}, {300, 100}});
                                                        // The stroke shows only the pen. The rectangle is
                                                        // there for the brush: its inside must come out
                                                        // black, not lime.
                                                        p.Click(p.Form().obdlznik);
                                                        p.Drag({{100, 200}, {200, 300}});
                                                      },
                                                      [](TCanvas& c) {
                                                        c.Brush.Color = clWhite;
                                                        c.FillRect(0, 0, 608, 496);
                                                        Pen(c, clBlack, 9);
                                                        // The brush was needed in white for the ground, so
                                                        // it is set again before the rectangle is filled.
                                                        c.Brush.Color = clBlack;
                                                        c.MoveTo(100, 100);
                                                        c.LineTo(300, 100);
                                                        c.Rectangle(100, 200, 200, 300);
                                                      }},
                                           StrokeCase{"ClearLeavesTheBrushBlack",
                                                      [](Pad& p) {
                                                        RedPenLimeFill(p);
                                                        p.Click(p.Form().obdlznik);
                                                        // Something for the clear to wipe. It lies apart
                                                        // from the rectangle drawn later, so any rest of it
                                                        // would show.
                                                        p.Drag({{300, 300}, {400, 400}});
                                                        p.Click(p.Form().zmaz);
                                                        // No tool is clicked after zmaz, so the rectangle
                                                        // tool must still be chosen. The pen keeps its red
                                                        // and its width of 6, and only the fill has gone
                                                        // from lime to black.
                                                        p.Drag({{100, 100}, {200, 200}});
                                                      },
                                                      [](TCanvas& c) {
                                                        Pen(c, clRed, 6);
                                                        c.Brush.Color = clBlack;
                                                        c.Rectangle(100, 100, 200, 200);
                                                      }}),
                         [](const ::testing::TestParamInfo<StrokeCase>& c) { return std::string(c.param.name); });

// Clearing blackens the whole picture, also when the window has been made
// smaller than the picture.
TEST(Clear, BlackensTheWholePictureInASmallWindow) {
  Pad pad;
  pad.Form().resize(400, 300);
  // Lets the window handle the resize before its size is checked and the button is clicked.
  QCoreApplication::processEvents();
  // Guards the premise: in a window as wide as the picture the test would pass without showing
  // anything about hidden parts.
  ASSERT_LT(pad.Form().width(), 608);
  // The brush is made white on the window as well as on the canvas, so the black found at the end
  // can only come from the clear.
  pad.PickFill(clWhite);
  pad.Canvas().Brush.Color = clWhite;
  // Paints the picture white to its full size, including what lies beyond the 400 by 300 window.
  pad.Canvas().FillRect(0, 0, 608, 496);
  pad.Click(pad.Form().zmaz);
  // Looks at the whole picture and not at what the window shows, so white left at, say, (600, 490)
  // would fail here.
  EXPECT_FALSE(ShowsAnything(pad.Picture()));
  EXPECT_EQ(pad.Canvas().Brush.Color, clBlack);
}

}  // namespace
