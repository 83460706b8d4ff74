// The window as built from its definition: the state it starts in, its
// controls, and that every event binding reaches its handler.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "pad.h"
#include "unit1_testing.h"

namespace {

using namespace graphics;

TEST(Startup, PictureAndEngineStartAsTheProgramDoes) {
  Pad pad;
  TForm1& f = pad.Form();
  const TBitmap& picture = pad.Picture();
  EXPECT_EQ(picture.Width(), 608);
  EXPECT_EQ(picture.Height(), 496);
  EXPECT_FALSE(ShowsAnything(picture));
  // Stored values raise no events: no pen colour or width was applied.
  EXPECT_EQ(pad.Canvas().Pen.Color, clBlack);
  EXPECT_EQ(pad.Canvas().Pen.Width, 1);
  EXPECT_EQ(pad.Canvas().Brush.Color, clBlack);
  EXPECT_EQ(pad.Canvas().PenPos(), (TPoint{0, 0}));
  const DrawingStateView s = ReadDrawingStateForTests();
  EXPECT_FALSE(s.Drawing);
  EXPECT_EQ(s.X0, 0);
  EXPECT_EQ(s.Y0, 0);
  EXPECT_EQ(s.Rezim, reCiara);
  ASSERT_NE(s.Bmp, nullptr);
  EXPECT_TRUE(s.Bmp->Empty());
  EXPECT_TRUE(f.Ciara->Down());
  EXPECT_FALSE(f.pero->Down() || f.obdlznik->Down() || f.elipsa->Down());
  EXPECT_EQ(f.TrackBar1->Position(), 5);
  EXPECT_EQ(f.TrackBar2->Position(), 1);
  EXPECT_EQ(f.ColorListBox1->ItemIndex(), -1);
  EXPECT_EQ(f.ColorListBox1->Selected(), clNone);
  EXPECT_EQ(f.ColorListBox2->ItemIndex(), 0);
  EXPECT_EQ(f.ColorListBox2->Selected(), clBlack);
  EXPECT_EQ(f.windowTitle(), "Form1");
}

// Each control: made in the stored order, named after its field, at its
// stored place with its caption.
TEST(Definition, ControlsInStoredOrderPlaceAndCaption) {
  Pad pad;
  TForm1& f = pad.Form();
  struct Row {
    QWidget* w;
    const char* name;
    QRect geometry;  // labels: only the top-left counts
    const char* caption;
  };
  const Row rows[] = {
      {f.Image1, "Image1", {296, 24, 608, 496}, ""},
      {f.zmaz, "zmaz", {6, 488, 125, 35}, "zmaz"},
      {f.ColorListBox1, "ColorListBox1", {8, 32, 129, 186}, ""},
      {f.TrackBar1, "TrackBar1", {8, 224, 125, 48}, ""},
      {f.guma, "guma", {146, 184, 125, 35}, "guma"},
      {f.TrackBar2, "TrackBar2", {149, 224, 122, 39}, ""},
      {f.pero, "pero", {144, 32, 125, 38}, "pero"},
      {f.obdlznik, "obdlznik", {146, 72, 123, 39}, "obdlznik"},
      {f.elipsa, "elipsa", {150, 112, 119, 31}, "elipsa"},
      {f.Label1, "Label1", {6, 8, 0, 0}, "farba a veľkosť pera"},
      {f.Label2, "Label2", {176, 12, 0, 0}, "Nástroje"},
      {f.ColorListBox2, "ColorListBox2", {6, 288, 135, 132}, ""},
      {f.Label3, "Label3", {24, 272, 0, 0}, "farba výplne"},
      {f.Ciara, "Ciara", {146, 147, 112, 30}, "Ciara"},
  };
  const QObjectList& children = f.children();
  int index = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.w, nullptr);
    EXPECT_EQ(r.w->objectName(), r.name);
    EXPECT_EQ(r.w->parent(), &f);
    // Creation order: the controls are the window's first children, in order.
    ASSERT_LT(index, children.size());
    EXPECT_EQ(children[index++], r.w);
    if (auto* label = qobject_cast<TLabel*>(r.w)) {
      EXPECT_EQ(label->pos(), r.geometry.topLeft());
      EXPECT_EQ(label->text().toStdString(), r.caption);
      EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
    } else {
      EXPECT_EQ(r.w->geometry(), r.geometry);
      if (auto* b = qobject_cast<QAbstractButton*>(r.w)) {
        EXPECT_EQ(b->text().toStdString(), r.caption);
      }
    }
  }
  EXPECT_EQ(f.size(), QSize(924, 534));
  for (TTrackBar* bar : {f.TrackBar1, f.TrackBar2}) {
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 50);
  }
  for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara}) EXPECT_EQ(b->GroupIndex(), 1);
  EXPECT_EQ(f.ColorListBox1->Color(), RGBToColor(191, 223, 255));
}

// Every binding of the definition, exercised through real input on its
// control, reaches its handler: the handler's effect shows.
struct BindingCase {
  const char* name;
  std::function<void(Pad&)> act;
  std::function<void(Pad&)> check;
};

void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class Bindings : public ::testing::TestWithParam<BindingCase> {};

TEST_P(Bindings, ReachTheirHandlers) {
  Pad pad;
  GetParam().act(pad);
  GetParam().check(pad);
}

void ExpectTool(TRezim r) { EXPECT_EQ(ReadDrawingStateForTests().Rezim, r); }

INSTANTIATE_TEST_SUITE_P(
    Controls, Bindings,
    ::testing::Values(
        BindingCase{"Image1MouseDown", [](Pad& p) { p.Mouse().Press(Qt::LeftButton, {30, 40}); },
                    [](Pad&) {
                      const DrawingStateView s = ReadDrawingStateForTests();
                      EXPECT_TRUE(s.Drawing);
                      EXPECT_EQ(s.X0, 30);
                      EXPECT_EQ(s.Y0, 40);
                    }},
        BindingCase{"Image1MouseMove",
                    [](Pad& p) {
                      p.Click(p.Form().pero);
                      p.Mouse().Press(Qt::LeftButton, {30, 40});
                      p.Mouse().Move({70, 80});
                    },
                    [](Pad& p) { EXPECT_EQ(p.Canvas().PenPos(), (TPoint{70, 80})); }},
        BindingCase{"Image1MouseUp", [](Pad& p) { p.Drag({{30, 40}}); },
                    [](Pad&) { EXPECT_FALSE(ReadDrawingStateForTests().Drawing); }},
        BindingCase{"pero", [](Pad& p) { p.Click(p.Form().pero); }, [](Pad&) { ExpectTool(rePero); }},
        BindingCase{"obdlznik", [](Pad& p) { p.Click(p.Form().obdlznik); }, [](Pad&) { ExpectTool(reObdlznik); }},
        BindingCase{"elipsa", [](Pad& p) { p.Click(p.Form().elipsa); }, [](Pad&) { ExpectTool(reElipsa); }},
        BindingCase{"Ciara",
                    [](Pad& p) {
                      p.Click(p.Form().elipsa);
                      p.Click(p.Form().Ciara);
                    },
                    [](Pad&) { ExpectTool(reCiara); }},
        BindingCase{"ColorListBox1", [](Pad& p) { p.PickPen(clTeal); },
                    [](Pad& p) { EXPECT_EQ(p.Canvas().Pen.Color, clTeal); }},
        BindingCase{"ColorListBox2", [](Pad& p) { p.PickFill(clLime); },
                    [](Pad& p) { EXPECT_EQ(p.Canvas().Brush.Color, clLime); }},
        BindingCase{"TrackBar1", [](Pad& p) { p.Slide(p.Form().TrackBar1, 6); },
                    [](Pad& p) {
                      EXPECT_EQ(p.Canvas().Pen.Width, 6);
                      EXPECT_EQ(p.Canvas().Pen.Color, clWhite);
                    }},
        BindingCase{"TrackBar2ActsOnlyThroughGuma",
                    [](Pad& p) {
                      p.PickPen(clRed);
                      p.Slide(p.Form().TrackBar2, 8);
                    },
                    [](Pad& p) {
                      EXPECT_EQ(p.Canvas().Pen.Width, 1);
                      EXPECT_EQ(p.Canvas().Pen.Color, clRed);
                    }},
        BindingCase{"guma",
                    [](Pad& p) {
                      p.PickPen(clRed);
                      p.PickFill(clLime);
                      p.Slide(p.Form().TrackBar2, 8);
                      p.Click(p.Form().guma);
                    },
                    [](Pad& p) {
                      EXPECT_EQ(p.Canvas().Pen.Width, 8);
                      EXPECT_EQ(p.Canvas().Pen.Color, clBlack);
                      EXPECT_EQ(p.Canvas().Brush.Color, clBlack);
                      ExpectTool(reCiara);
                    }},
        BindingCase{"zmaz",
                    [](Pad& p) {
                      p.PickFill(clLime);
                      p.Canvas().Brush.Color = clWhite;
                      p.Canvas().FillRect(0, 0, 608, 496);
                      p.Click(p.Form().zmaz);
                    },
                    [](Pad& p) {
                      EXPECT_FALSE(ShowsAnything(p.Picture()));
                      EXPECT_EQ(p.Canvas().Brush.Color, clBlack);
                    }}),
    [](const ::testing::TestParamInfo<BindingCase>& c) { return std::string(c.param.name); });

// Clicking the tool button that is already down selects its tool again and
// touches nothing else.
TEST(ToolButtons, ClickOnTheButtonDownChangesNothingElse) {
  Pad pad;
  pad.PickPen(clRed);
  pad.PickFill(clLime);
  pad.Mouse().Move({30, 40});
  pad.Mouse().Press(Qt::LeftButton, {30, 40});
  pad.Click(pad.Form().Ciara);
  const DrawingStateView s = ReadDrawingStateForTests();
  EXPECT_EQ(s.Rezim, reCiara);
  EXPECT_TRUE(s.Drawing);
  EXPECT_EQ(s.X0, 30);
  EXPECT_EQ(s.Y0, 40);
  EXPECT_EQ(pad.Canvas().Pen.Color, clRed);
  EXPECT_EQ(pad.Canvas().Brush.Color, clLime);
  EXPECT_TRUE(pad.Form().Ciara->Down());
}

// peroClick tells the tools apart by the sender alone; any other sender
// leaves the tool as it is.
TEST(ToolButtons, OtherSenderLeavesTheTool) {
  Pad pad;
  pad.Form().peroClick(pad.Form().elipsa);
  pad.Form().peroClick(pad.Form().zmaz);
  pad.Form().peroClick(nullptr);
  ExpectTool(reElipsa);
}

}  // namespace
