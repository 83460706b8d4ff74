// The window as built from its definition: the state it starts in, its
// controls, and that every event binding reaches its handler.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/desktopcolors.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "pad.h"
#include "stored_definition.h"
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

// The window's stored definition, as the program is built from it.
StoredDefinition Stored() {
  QString error;
  std::optional<StoredDefinition> d = ReadStoredDefinition(QStringLiteral(SKETCHPAD_WINDOW_DEFINITION), &error);
  EXPECT_TRUE(d) << error.toStdString();
  return d.value_or(StoredDefinition{});
}

struct Field {
  const char* name;  // as the form spells it
  QWidget* control;
};

// The form's control fields, in the order the window creates its controls.
std::vector<Field> FieldsInCreationOrder(TForm1& f) {
#define FIELD(name) \
  Field { #name, f.name }
  return {FIELD(Image1),    FIELD(zmaz),          FIELD(ColorListBox1), FIELD(TrackBar1), FIELD(guma),
          FIELD(TrackBar2), FIELD(pero),          FIELD(obdlznik),      FIELD(elipsa),    FIELD(Label1),
          FIELD(Label2),    FIELD(ColorListBox2), FIELD(Label3),        FIELD(Ciara)};
#undef FIELD
}

// Push buttons, lists and sliders: the kinds of control with a window of
// their own, the only ones that take the keyboard focus.
bool Windowed(const QWidget* w) {
  return qobject_cast<const TButton*>(w) || qobject_cast<const TColorListBox*>(w) || qobject_cast<const TTrackBar*>(w);
}

std::string Show(const QVariant& v) {
  if (v.typeId() == QMetaType::QRect) {
    const QRect r = v.toRect();
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  }
  return v.toString().toStdString();
}

// The control's Qt property `name` holds the stored value.
::testing::AssertionResult HoldsStored(const QObject* o, const QString& name, const QVariant& stored) {
  const QVariant actual = o->property(name.toUtf8().constData());
  if (!actual.isValid()) return ::testing::AssertionFailure() << "no property " << name.toStdString();
  if (actual == stored) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name.toStdString() << " is " << Show(actual) << ", stored " << Show(stored);
}

// The window's controls are the stored ones, made in the stored order, each
// the form's field of its name, of its stored class, owned by the window;
// they are stacked bottom to top: the controls drawn on the window (picture,
// tool buttons, labels), then those with windows of their own (push buttons,
// lists, sliders), each in creation order.
TEST(Definition, ControlsAreTheFieldsOfTheirNamesInCreationOrder) {
  Pad pad;
  TForm1& f = pad.Form();
  const StoredDefinition stored = Stored();
  EXPECT_EQ(stored.formClass.toStdString(), f.metaObject()->className());
  EXPECT_EQ(stored.window.name.toStdString(), f.objectName().toStdString());
  EXPECT_TRUE(f.inherits(stored.window.className.toLatin1().constData()));
  const std::vector<Field> fields = FieldsInCreationOrder(f);
  ASSERT_EQ(stored.controls.size(), fields.size()) << "exactly the fourteen controls";
  const QList<QWidget*> stacked = f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(stacked.size(), fields.size());
  QList<QWidget*> expectedStacking;
  for (const bool windowed : {false, true})
    for (const Field& field : fields)
      if (Windowed(field.control) == windowed) expectedStacking.push_back(field.control);
  EXPECT_EQ(stacked, expectedStacking);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const StoredWidget& s = stored.controls[i];
    const Field& field = fields[i];
    SCOPED_TRACE(s.name.toStdString());
    EXPECT_EQ(s.name.toStdString(), field.name) << "made out of order";
    ASSERT_NE(field.control, nullptr);
    EXPECT_EQ(field.control->objectName().toStdString(), field.name);
    EXPECT_EQ(field.control->metaObject()->className(), s.className.toStdString());
    ASSERT_TRUE(stored.extends.contains(s.className));
    EXPECT_TRUE(field.control->inherits(stored.extends[s.className].toLatin1().constData()));
    EXPECT_EQ(field.control->parent(), &f);
  }
}

// Every property stored for the window and for each control shows in it:
// place, size, title, background, captions, accessible names and each kind's
// settings. Labels keep only their stored top-left corner and size
// themselves to their text in the window's font.
TEST(Definition, EveryStoredPropertyShows) {
  Pad pad;
  TForm1& f = pad.Form();
  const StoredDefinition stored = Stored();
  ASSERT_FALSE(stored.window.properties.empty());
  for (const auto& [name, value] : stored.window.properties) {
    SCOPED_TRACE(name.toStdString());
    if (value.typeId() == QMetaType::QPalette) {
      const QPalette colours = value.value<QPalette>();
      int set = 0;
      for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
          if (!colours.isBrushSet(g, QPalette::ColorRole(r))) continue;
          ++set;
          EXPECT_EQ(f.palette().color(g, QPalette::ColorRole(r)).rgba(),
                    colours.color(g, QPalette::ColorRole(r)).rgba())
              << std::hex << "group " << g << ", role " << r;
        }
      }
      EXPECT_GT(set, 0);
    } else {
      // The geometry is the client area's: the frame lies outside it.
      EXPECT_TRUE(HoldsStored(&f, name, value));
    }
  }
  QSet<QString> names;
  for (const StoredWidget& s : stored.controls) {
    SCOPED_TRACE(s.name.toStdString());
    QWidget* w = f.findChild<QWidget*>(s.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr);
    auto* label = qobject_cast<TLabel*>(w);
    ASSERT_TRUE(s.Property("geometry").isValid());
    ASSERT_TRUE(s.Property("accessibleName").isValid());
    for (const auto& [name, value] : s.properties) {
      if (label && name == "geometry") {
        EXPECT_EQ(label->pos(), value.toRect().topLeft());
      } else {
        EXPECT_TRUE(HoldsStored(w, name, value));
      }
    }
    if (label) {
      // Sized to its text in the window's font, by the font's metrics.
      EXPECT_EQ(label->size(), label->sizeHint());
      EXPECT_GT(label->width(), QFontMetrics(f.font()).horizontalAdvance(label->text()) - 4);
      EXPECT_GE(label->height(), QFontMetrics(f.font()).height());
      EXPECT_FALSE(label->autoFillBackground());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      ASSERT_TRUE(s.Property("text").isValid());
      EXPECT_TRUE(b->shortcut().isEmpty());
    }
    // What a screen reader announces; no two controls alike.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), s.Property("accessibleName").toString().toStdString());
    EXPECT_FALSE(names.contains(a->text(QAccessible::Name)));
    names.insert(a->text(QAccessible::Name));
  }
}

// The window's focus chain makes the stored tab order of the controls; Tab
// (and a click) reach exactly the stored stops, which are the push buttons,
// lists and sliders.
TEST(Definition, TabStopsAreTheStoredOnesInTheirOrder) {
  Pad pad;
  TForm1& f = pad.Form();
  const StoredDefinition stored = Stored();
  ASSERT_FALSE(stored.tabStops.empty());
  for (const StoredWidget& s : stored.controls) {
    SCOPED_TRACE(s.name.toStdString());
    QWidget* w = f.findChild<QWidget*>(s.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr);
    const bool stop = stored.tabStops.contains(s.name);
    EXPECT_EQ(stop, Windowed(w));
    EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, stop);
    EXPECT_EQ((w->focusPolicy() & Qt::ClickFocus) != 0, stop);
  }
  QWidget* first = f.findChild<QWidget*>(stored.tabStops.front(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(first, nullptr);
  QStringList chain;
  QWidget* w = first;
  do {
    if (w->parentWidget() == &f && (w->focusPolicy() & Qt::TabFocus)) chain << w->objectName();
    w = w->nextInFocusChain();
  } while (w != first && chain.size() <= stored.tabStops.size());
  EXPECT_EQ(chain.join(", ").toStdString(), stored.tabStops.join(", ").toStdString());
}

// The stored places make a usable window: every control inside the client
// area, every one but the picture left of it, and no two that take the mouse
// on top of each other (a label may reach over the control it names).
TEST(Definition, ControlsStandInsideApartAndLeftOfThePicture) {
  Pad pad;
  TForm1& f = pad.Form();
  const QList<QWidget*> controls = f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(controls.isEmpty());
  for (const QWidget* w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(f.rect().contains(w->geometry()));
    if (w != f.Image1) {
      EXPECT_LT(w->geometry().right(), f.Image1->geometry().left());
    }
    if (qobject_cast<const TLabel*>(w)) continue;
    for (const QWidget* other : controls) {
      if (other != w && !qobject_cast<const TLabel*>(other)) {
        EXPECT_FALSE(w->geometry().intersects(other->geometry())) << other->objectName().toStdString();
      }
    }
  }
}

// The settings of each kind of control beyond what it stores, and how the
// stored ones show through the control's own interface.
TEST(Definition, SlidersToolButtonsListsAndPicture) {
  Pad pad;
  TForm1& f = pad.Form();
  const StoredDefinition stored = Stored();
  auto storedOf = [&](const QWidget* w) {
    const StoredWidget* s = stored.Control(w->objectName());
    EXPECT_NE(s, nullptr) << w->objectName().toStdString();
    return s ? *s : StoredWidget{};
  };
  for (TTrackBar* bar : {f.TrackBar1, f.TrackBar2}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    const StoredWidget s = storedOf(bar);
    const int position = s.Property("value").toInt();
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->Position(), position);
    EXPECT_EQ(bar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar->tickInterval(), 1);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 2);
    EXPECT_FALSE(bar->autoFillBackground());
    // Whole values within 1..50 only, whatever is asked.
    for (const auto& [asked, kept] : {std::pair{0, 1}, {-7, 1}, {51, 50}, {1000, 50}, {position, position}}) {
      bar->SetPosition(asked);
      EXPECT_EQ(bar->Position(), kept) << asked;
    }
  }
  for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara}) {
    SCOPED_TRACE(b->objectName().toStdString());
    const StoredWidget s = storedOf(b);
    EXPECT_EQ(b->GroupIndex(), 1);
    EXPECT_EQ(b->GroupIndex(), s.Property("GroupIndex").toInt());
    EXPECT_EQ(b->Down(), b == f.Ciara);
    EXPECT_EQ(b->Down(), s.Property("checked").toBool());
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
  }
  for (TColorListBox* list : {f.ColorListBox1, f.ColorListBox2}) {
    SCOPED_TRACE(list->objectName().toStdString());
    const StoredWidget s = storedOf(list);
    // A list that stores no colour keeps the desktop's window colour.
    const TColor color = s.Property("Color").isValid() ? s.Property("Color").toUInt() : clWindow;
    ASSERT_TRUE(s.Property("Selected").isValid());
    const TColor selected = s.Property("Selected").toUInt();
    // The entry of the stored colour is highlighted, none if no entry has it.
    int itemIndex = -1;
    for (int i = 0; i < kNamedColorCount && itemIndex < 0; ++i)
      if (NamedColors()[std::size_t(i)].value == selected) itemIndex = i;
    EXPECT_EQ(list->count(), kNamedColorCount);
    EXPECT_EQ(list->SwatchWidth(), s.Property("SwatchWidth").toInt());
    EXPECT_EQ(list->Color(), color);
    EXPECT_EQ(list->Selected(), selected);
    EXPECT_EQ(list->ItemIndex(), itemIndex);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->palette().color(QPalette::Base).rgb(), DesktopPixel(color));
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

INSTANTIATE_TEST_SUITE_P(Controls, Bindings,
                         ::testing::Values(BindingCase{"Image1MouseDown",
                                                       [](Pad& p) {
                                                         p.Mouse().Press(Qt::LeftButton, {30, 40});
                                                       },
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
                                                       [](Pad& p) {
                                                         EXPECT_EQ(p.Canvas().PenPos(), (TPoint{70, 80}));
                                                       }},
                                           BindingCase{"Image1MouseUp",
                                                       [](Pad& p) {
                                                         p.Drag({{30, 40}});
                                                       },
                                                       [](Pad&) { EXPECT_FALSE(ReadDrawingStateForTests().Drawing); }},
                                           BindingCase{"pero", [](Pad& p) { p.Click(p.Form().pero); },
                                                       [](Pad&) { ExpectTool(rePero); }},
                                           BindingCase{"obdlznik", [](Pad& p) { p.Click(p.Form().obdlznik); },
                                                       [](Pad&) { ExpectTool(reObdlznik); }},
                                           BindingCase{"elipsa", [](Pad& p) { p.Click(p.Form().elipsa); },
                                                       [](Pad&) { ExpectTool(reElipsa); }},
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
