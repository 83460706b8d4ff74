// The window as built from its definition: the state it starts in, its
// controls, and that every event binding reaches its handler.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSet>
#include <QTest>
#include <functional>
#include <string>

#include "controls/desktopcolors.h"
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
// stored place with its caption, its accessible name, and whether it takes
// the keyboard focus.
TEST(Definition, ControlsInStoredOrderPlaceCaptionNameAndFocus) {
  Pad pad;
  TForm1& f = pad.Form();
  struct Row {
    QWidget* w;
    const char* name;
    QRect geometry;  // labels: only the top-left counts
    const char* caption;
    const char* accessibleName;
    bool takesFocus;
  };
  const Row rows[] = {
      {f.Image1, "Image1", {296, 24, 608, 496}, "", "obrázok", false},
      {f.zmaz, "zmaz", {6, 488, 125, 35}, "zmaz", "zmaz", true},
      {f.ColorListBox1, "ColorListBox1", {8, 32, 129, 186}, "", "farby pera", true},
      {f.TrackBar1, "TrackBar1", {8, 224, 125, 48}, "", "veľkosť pera", true},
      {f.guma, "guma", {146, 184, 125, 35}, "guma", "guma", true},
      {f.TrackBar2, "TrackBar2", {149, 224, 122, 39}, "", "veľkosť gumy", true},
      {f.pero, "pero", {144, 32, 125, 38}, "pero", "pero", false},
      {f.obdlznik, "obdlznik", {146, 72, 123, 39}, "obdlznik", "obdlznik", false},
      {f.elipsa, "elipsa", {150, 112, 119, 31}, "elipsa", "elipsa", false},
      {f.Label1, "Label1", {6, 8, 0, 0}, "farba a veľkosť pera", "farba a veľkosť pera", false},
      {f.Label2, "Label2", {176, 12, 0, 0}, "Nástroje", "Nástroje", false},
      {f.ColorListBox2, "ColorListBox2", {6, 288, 135, 132}, "", "farby výplne", true},
      {f.Label3, "Label3", {24, 272, 0, 0}, "farba výplne", "farba výplne", false},
      {f.Ciara, "Ciara", {146, 147, 112, 30}, "Ciara", "Ciara", false},
  };
  const QList<QWidget*> stacked = f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(stacked.size(), std::size(rows)) << "exactly the fourteen controls";
  // Stacked bottom to top: the controls drawn on the window (picture, tool
  // buttons, labels), then those with windows of their own (push buttons,
  // lists, sliders: the ones that take the focus), each in stored order.
  QList<QWidget*> expectedStacking;
  for (const bool windowed : {false, true})
    for (const Row& r : rows)
      if (r.takesFocus == windowed) expectedStacking.push_back(r.w);
  EXPECT_EQ(stacked, expectedStacking);
  QSet<QString> names;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.w, nullptr);
    EXPECT_EQ(r.w->objectName(), r.name);
    EXPECT_EQ(r.w->parent(), &f);
    if (auto* label = qobject_cast<TLabel*>(r.w)) {
      EXPECT_EQ(label->pos(), r.geometry.topLeft());
      EXPECT_EQ(label->text().toStdString(), r.caption);
      // Sized to its text in the window's font, by the font's metrics.
      EXPECT_EQ(label->size(), label->sizeHint());
      EXPECT_GT(label->width(), QFontMetrics(f.font()).horizontalAdvance(label->text()) - 4);
      EXPECT_GE(label->height(), QFontMetrics(f.font()).height());
      EXPECT_FALSE(label->autoFillBackground());
    } else {
      EXPECT_EQ(r.w->geometry(), r.geometry);
      if (auto* b = qobject_cast<QAbstractButton*>(r.w)) {
        EXPECT_EQ(b->text().toStdString(), r.caption);
        EXPECT_TRUE(b->shortcut().isEmpty());
      }
    }
    // What a screen reader announces; no two controls alike.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r.w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), r.accessibleName);
    EXPECT_FALSE(names.contains(a->text(QAccessible::Name)));
    names.insert(a->text(QAccessible::Name));
    // Tab (and a click) reach exactly the push buttons, lists and sliders.
    EXPECT_EQ((r.w->focusPolicy() & Qt::TabFocus) != 0, r.takesFocus);
    EXPECT_EQ((r.w->focusPolicy() & Qt::ClickFocus) != 0, r.takesFocus);
  }
}

// The settings of each kind of control beyond place and caption.
TEST(Definition, SlidersToolButtonsListsAndPicture) {
  Pad pad;
  TForm1& f = pad.Form();
  struct BarRow {
    TTrackBar* bar;
    int position;
  };
  for (const BarRow& r : {BarRow{f.TrackBar1, 5}, BarRow{f.TrackBar2, 1}}) {
    SCOPED_TRACE(r.bar->objectName().toStdString());
    EXPECT_EQ(r.bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(r.bar->minimum(), 1);
    EXPECT_EQ(r.bar->maximum(), 50);
    EXPECT_EQ(r.bar->Position(), r.position);
    EXPECT_EQ(r.bar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(r.bar->tickInterval(), 1);
    EXPECT_EQ(r.bar->singleStep(), 1);
    EXPECT_EQ(r.bar->pageStep(), 2);
    EXPECT_FALSE(r.bar->autoFillBackground());
    // Whole values within 1..50 only, whatever is asked.
    for (const auto& [asked, kept] : {std::pair{0, 1}, {-7, 1}, {51, 50}, {1000, 50}, {r.position, r.position}}) {
      r.bar->SetPosition(asked);
      EXPECT_EQ(r.bar->Position(), kept) << asked;
    }
  }
  for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_EQ(b->GroupIndex(), 1);
    EXPECT_EQ(b->Down(), b == f.Ciara);
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
  }
  struct ListRow {
    TColorListBox* list;
    TColor color;
    TColor selected;
    int itemIndex;
  };
  for (const ListRow& r : {ListRow{f.ColorListBox1, RGBToColor(191, 223, 255), clNone, -1},
                           ListRow{f.ColorListBox2, clWindow, clBlack, 0}}) {
    SCOPED_TRACE(r.list->objectName().toStdString());
    EXPECT_EQ(r.list->count(), kNamedColorCount);
    EXPECT_EQ(r.list->SwatchWidth(), 30);
    EXPECT_EQ(r.list->Color(), r.color);
    EXPECT_EQ(r.list->Selected(), r.selected);
    EXPECT_EQ(r.list->ItemIndex(), r.itemIndex);
    EXPECT_EQ(r.list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(r.list->isSortingEnabled());
    EXPECT_EQ(r.list->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(r.list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(r.list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(r.list->palette().color(QPalette::Base).rgb(), DesktopPixel(r.color));
  }
  // The picture: no border, unscaled at the control's top-left, its own size.
  EXPECT_EQ(f.Image1->contentsRect(), f.Image1->rect());
  EXPECT_EQ(pad.Picture().Width(), f.Image1->width());
  EXPECT_EQ(pad.Picture().Height(), f.Image1->height());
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
