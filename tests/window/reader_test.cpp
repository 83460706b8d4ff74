// The window as a screen reader meets it, through Qt's own accessibility
// interfaces (what the desktop's bridge reads and calls): what each control
// says it is, and that each action it offers does exactly what the user's
// own action does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "pad.h"
#include "unit1_testing.h"

namespace {

using namespace graphics;

// Qt's cache owns the interface and gives the same one for an object while that lives, so the
// tests compare these pointers and delete none. EXPECT and not ASSERT, because ASSERT returns from
// a void function only: a null is recorded as a failure and still handed to the caller.
QAccessibleInterface* Reader(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  EXPECT_NE(a, nullptr);
  return a;
}

// Takes a null too and answers "?", so it can stand in a failure message about an interface that
// was not there.
std::string Name(QAccessibleInterface* a) { return a ? a->text(QAccessible::Name).toStdString() : "?"; }

// One row of the table below: `control` is the object name the test looks up, or null for the
// window itself. The pointers refer to string literals, which outlive every test.
struct Announced {
  const char* control;  // the window for none
  QAccessible::Role role;
  const char* name;
};
// GoogleTest finds this by the namespace of the argument's type and prints the control's name for
// a failing parameter; without it the struct would show as raw bytes.
void PrintTo(const Announced& c, std::ostream* os) { *os << (c.control ? c.control : "Form1"); }

// The instantiated cases run as the suite Controls/Announces, so the plain TESTs named Announces
// below form a separate suite and do not use this fixture.
class Announces : public ::testing::TestWithParam<Announced> {};

TEST_P(Announces, ItsRoleAndName) {
  Pad pad;
  TForm1& f = pad.Form();
  // findChild searches by object name, so a control that was renamed comes back null and stops the
  // test at the next line.
  QObject* o = GetParam().control ? f.findChild<QWidget*>(GetParam().control) : &f;
  ASSERT_NE(o, nullptr);
  QAccessibleInterface* a = Reader(o);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), GetParam().role);
  // toStdString gives UTF-8, so accented names such as "obrázok" are compared byte for byte with
  // the literals of the table.
  EXPECT_EQ(Name(a), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Controls, Announces,
                         ::testing::Values(Announced{nullptr, QAccessible::Window, "Form1"},
                                           Announced{"Image1", QAccessible::Graphic, "obrázok"},
                                           Announced{"pero", QAccessible::RadioButton, "pero"},
                                           Announced{"obdlznik", QAccessible::RadioButton, "obdlznik"},
                                           Announced{"elipsa", QAccessible::RadioButton, "elipsa"},
                                           Announced{"Ciara", QAccessible::RadioButton, "Ciara"},
                                           Announced{"zmaz", QAccessible::PushButton, "zmaz"},
                                           Announced{"guma", QAccessible::PushButton, "guma"},
                                           Announced{"ColorListBox1", QAccessible::List, "farby pera"},
                                           Announced{"ColorListBox2", QAccessible::List, "farby výplne"},
                                           Announced{"TrackBar1", QAccessible::Slider, "veľkosť pera"},
                                           Announced{"TrackBar2", QAccessible::Slider, "veľkosť gumy"},
                                           Announced{"Label1", QAccessible::StaticText, "farba a veľkosť pera"},
                                           Announced{"Label2", QAccessible::StaticText, "Nástroje"},
                                           Announced{"Label3", QAccessible::StaticText, "farba výplne"}),
                         [](const ::testing::TestParamInfo<Announced>& c) {
                           // The last part of each test's name. It must be unique and hold only
                           // ASCII letters, digits and underscores, which the object names do and
                           // the accented accessible names do not.
                           return std::string(c.param.control ? c.param.control : "Form1");
                         });

// The four tool buttons are one group of radio buttons, the one down
// checked: the window holds the group once, and none of them beside it.
TEST(Announces, TheToolButtonsAsOneGroupOfRadioButtons) {
  Pad pad;
  TForm1& f = pad.Form();
  QAccessibleInterface* window = Reader(&f);
  ASSERT_NE(window, nullptr);
  std::vector<QAccessibleInterface*> groups;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* c = window->child(i);
    ASSERT_NE(c, nullptr);
    // Child, index and parent must agree both ways, since a reader walks the tree in either
    // direction.
    EXPECT_EQ(window->indexOfChild(c), i);
    EXPECT_EQ(c->parent(), window);
    // A tool button directly under the window would be read twice, here and in the group.
    EXPECT_FALSE(qobject_cast<TSpeedButton*>(c->object())) << Name(c);
    if (c->role() == QAccessible::Grouping) groups.push_back(c);
  }
  // Fourteen less the four tool buttons, plus the one group: 14 - 4 + 1 = 11.
  EXPECT_EQ(window->childCount(), 11);  // the fourteen controls, the tool buttons as one
  ASSERT_EQ(groups.size(), 1u);
  QAccessibleInterface* group = groups.front();
  ASSERT_EQ(group->childCount(), 4);
  for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara}) {
    SCOPED_TRACE(b->objectName().toStdString());
    QAccessibleInterface* a = Reader(b);
    EXPECT_EQ(a->parent(), group);
    // indexOfChild answers -1 for an interface that is no child, so this tells a missing button
    // from one that merely comes back at the wrong index.
    EXPECT_GE(group->indexOfChild(a), 0);
    EXPECT_EQ(group->child(group->indexOfChild(a)), a);
    EXPECT_TRUE(a->state().checkable);
    // The state's flags are one-bit integer fields; the cast makes both sides bool. Nothing was
    // clicked in this Pad, so Ciara is the tool a new window starts with.
    EXPECT_EQ(bool(a->state().checked), b == f.Ciara);
    EXPECT_FALSE(a->state().focusable);
  }
}

// The sliders' values, as today: 1..50 in steps of 1.
TEST(Announces, TheSlidersValues) {
  Pad pad;
  TForm1& f = pad.Form();
  // The second of each pair is the position a new window gives the slider: 5 for TrackBar1, 1 for
  // TrackBar2. Both the value interface and the spoken text must report it.
  for (const auto& [bar, value] : {std::pair{f.TrackBar1, 5}, std::pair{f.TrackBar2, 1}}) {
    QAccessibleValueInterface* v = Reader(bar)->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toInt(), value);
    EXPECT_EQ(v->minimumValue().toInt(), 1);
    EXPECT_EQ(v->maximumValue().toInt(), 50);
    EXPECT_EQ(v->minimumStepSize().toInt(), 1);
    EXPECT_EQ(Reader(bar)->text(QAccessible::Value).toStdString(), std::to_string(value));
  }
}

// A list's entries are its items, named by their captions, the highlighted
// one selected; the entry with the focus frame is focused only while its
// list has the keyboard focus, and an entry scrolled out of view says so.
TEST(Announces, TheListsEntriesFocusedOnlyWithTheirList) {
  Pad pad;
  TForm1& f = pad.Form();
  // Needed before anything about focus is asked: until the window is active, Qt has no focus
  // widget and no entry could count as focused.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  for (TColorListBox* list : {f.ColorListBox1, f.ColorListBox2}) {
    QAccessibleInterface* a = Reader(list);
    ASSERT_EQ(a->childCount(), kNamedColorCount);
    for (int row = 0; row < kNamedColorCount; ++row) {
      QAccessibleInterface* item = a->child(row);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->role(), QAccessible::ListItem);
      EXPECT_EQ(Name(item), NamedColors()[std::size_t(row)].name);
      EXPECT_EQ(item->parent(), a);
      EXPECT_EQ(a->indexOfChild(item), row);
      // ItemIndex() is -1 while nothing is highlighted, and then no row may say it is selected.
      EXPECT_EQ(bool(item->state().selected), row == list->ItemIndex());
    }
    // Neither list has been scrolled yet, so the last entry lies below the view and the first lies
    // in it.
    EXPECT_TRUE(a->child(kNamedColorCount - 1)->state().offscreen);
    EXPECT_FALSE(a->child(0)->state().offscreen);
  }
  // Gathers every focused row and not just the first, so that comparing with {0} also fails when a
  // second entry claims the focus.
  auto focused = [&](TColorListBox* list) {
    std::vector<int> rows;
    for (int row = 0; row < kNamedColorCount; ++row)
      if (Reader(list)->child(row)->state().focused) rows.push_back(row);
    return rows;
  };
  const std::vector<int> none, first{0};
  ASSERT_EQ(QApplication::focusWidget(), f.zmaz);
  EXPECT_EQ(focused(f.ColorListBox1), none);
  EXPECT_EQ(focused(f.ColorListBox2), none);
  // Tab goes from zmaz to ColorListBox2 first and from there to ColorListBox1, so the second list
  // is checked before the first.
  QTest::keyClick(f.zmaz, Qt::Key_Tab);
  EXPECT_EQ(focused(f.ColorListBox1), none);
  EXPECT_EQ(focused(f.ColorListBox2), first);
  // focusChild must lead to the very interface that child(0) gives, or a reader would take the two
  // for different entries.
  EXPECT_EQ(Reader(f.ColorListBox2)->focusChild(), Reader(f.ColorListBox2)->child(0));
  QTest::keyClick(f.ColorListBox2, Qt::Key_Tab);
  EXPECT_EQ(focused(f.ColorListBox1), first) << "the frame waits on the first entry";
  EXPECT_EQ(focused(f.ColorListBox2), none);
}

// ---------------------------------------------------------------------------
// The actions: each one, on each control that offers it, and what the tool
// group, the tool, the drawing and the clicks then are.

void Do(QObject* o, const QString& action) {
  QAccessibleInterface* a = Reader(o);
  ASSERT_NE(a, nullptr);
  QAccessibleActionInterface* actions = a->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(action)) << action.toStdString();
  actions->doAction(action);
}
void Toggle(QObject* o) { Do(o, QAccessibleActionInterface::toggleAction()); }
void Press(QObject* o) { Do(o, QAccessibleActionInterface::pressAction()); }
// An entry is no QObject, so it cannot go through Do: it is reached as a child of its list, and
// the action is called on the entry's own interface.
void PickEntry(TColorListBox* list, int row) {
  QAccessibleInterface* item = Reader(list)->child(row);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->actionInterface(), nullptr);
  item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}
void SetValue(TTrackBar* bar, int value) { Reader(bar)->valueInterface()->setCurrentValue(value); }

// The window with the clicks and changes of its controls counted.
struct Counted {
  Pad pad;
  std::vector<std::string> events;  // "pero", "zmaz", "ColorListBox1", "TrackBar1", ...
  // Connected once the Pad is built, so nothing raised while the window is set up is counted. The
  // handlers keep `this`, which stays valid because a Counted can be neither copied nor moved: its
  // Pad holds a unique_ptr and declares a destructor.
  Counted() {
    TForm1& f = pad.Form();
    for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara})
      QObject::connect(b, &TSpeedButton::OnClick, [this, b](QObject*) { Note(b); });
    for (TButton* b : {f.zmaz, f.guma}) QObject::connect(b, &TButton::OnClick, [this, b](QObject*) { Note(b); });
    for (TColorListBox* l : {f.ColorListBox1, f.ColorListBox2})
      QObject::connect(l, &TColorListBox::OnClick, [this, l](QObject*) { Note(l); });
    for (TTrackBar* b : {f.TrackBar1, f.TrackBar2})
      QObject::connect(b, &TTrackBar::OnChange, [this, b](QObject*) { Note(b); });
  }
  void Note(QObject* o) { events.push_back(o->objectName().toStdString()); }
  // Names every button that is down, joined by "+". Comparing it with a single name therefore also
  // proves that the others are up: two down would give "pero+Ciara", none an empty string.
  std::string Down() {
    std::string down;
    TForm1& f = pad.Form();
    for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara})
      if (b->Down()) down += (down.empty() ? "" : "+") + b->objectName().toStdString();
    return down;
  }
};

// One action and the state expected after it. `act` gets a new window for each case; `check` is
// for what the common fields cannot say and may be left out, as the empty function is tested
// before the call.
struct ActionCase {
  const char* name;
  std::function<void(Counted&)> act;
  const char* down;  // the tool buttons down after it
  TRezim rezim;
  std::vector<std::string> events;  // the clicks and changes it raised, in order
  std::function<void(Counted&)> check = nullptr;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class ReaderActions : public ::testing::TestWithParam<ActionCase> {};

// The events are compared before `check` runs, so nothing it does to the window can be counted
// among those of the action.
TEST_P(ReaderActions, DoWhatTheUsersOwnActionDoes) {
  Counted c;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&c.pad.Form()));
  GetParam().act(c);
  EXPECT_EQ(c.Down(), GetParam().down);
  EXPECT_EQ(ReadDrawingStateForTests().Rezim, GetParam().rezim);
  // The whole list is compared, so a click too many, one missing or a different order all fail.
  EXPECT_EQ(c.events, GetParam().events);
  if (GetParam().check) GetParam().check(c);
}

using S = std::vector<std::string>;

// The pen and the picture both start black, so an outline drawn without picking a colour would not
// show. Both picks are clicks on the lists and are recorded as events.
void RedPenLimeFill(Pad& p) {
  p.PickPen(clRed);
  p.PickFill(clLime);
}

INSTANTIATE_TEST_SUITE_P(
    EachControl, ReaderActions,
    ::testing::Values(
        ActionCase{"PressPero", [](Counted& c) { Press(c.pad.Form().pero); }, "pero", rePero, S{"pero"}},
        ActionCase{"ToggleElipsa", [](Counted& c) { Toggle(c.pad.Form().elipsa); }, "elipsa", reElipsa, S{"elipsa"}},
        // On the button already down: it stays down and clicks again.
        ActionCase{"ToggleCiaraDown", [](Counted& c) { Toggle(c.pad.Form().Ciara); }, "Ciara", reCiara, S{"Ciara"}},
        ActionCase{"PressCiaraDown", [](Counted& c) { Press(c.pad.Form().Ciara); }, "Ciara", reCiara, S{"Ciara"}},
        ActionCase{"TogglePeroTwice",
                   [](Counted& c) {
                     // A radio button toggled twice must not come up again: pero stays down, and
                     // each toggle counts as a click.
                     Toggle(c.pad.Form().pero);
                     Toggle(c.pad.Form().pero);
                   },
                   "pero", rePero, S{"pero", "pero"}},
        // The tool toggled on is the one the next drag draws with.
        ActionCase{"ToggleObdlznikThenDrag",
                   [](Counted& c) {
                     RedPenLimeFill(c.pad);
                     // Drops the two colour picks, so the list holds only what the toggle and the
                     // drag raise. The drag itself must add nothing.
                     c.events.clear();
                     Toggle(c.pad.Form().obdlznik);
                     c.pad.Drag({{100, 100}, {300, 200}});
                   },
                   "obdlznik", reObdlznik, S{"obdlznik"},
                   [](Counted& c) {
                     // The corners are the two ends of the drag. Outline and fill have different
                     // colours, so a picture with the two swapped would not match.
                     EXPECT_TRUE(SamePicture(c.pad.Picture(), *Expected([](TCanvas& k) {
                                               k.Pen.Color = clRed;
                                               k.Brush.Color = clLime;
                                               k.Rectangle(100, 100, 300, 200);
                                             })));
                   }},
        // Pressed while the mouse holds it: one click, however the held
        // pointer then moves and lets go.
        ActionCase{"PressElipsaWhileTheMouseHoldsIt",
                   [](Counted& c) {
                     TSpeedButton* b = c.pad.Form().elipsa;
                     // From here the button is held by the mouse. Letting go over a button
                     // normally completes a click, so without care the action and the release
                     // would count as two; the case expects "elipsa" once.
                     QTest::mousePress(b, Qt::LeftButton);
                     Press(b);
                     QTest::mouseMove(b, QPoint(10, 10));
                     QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
                   },
                   "elipsa", reElipsa, S{"elipsa"}},
        ActionCase{"PressZmaz",
                   [](Counted& c) {
                     // White on the black picture gives the drag something to leave behind, so an
                     // empty picture afterwards is the work of zmaz. The lime fill likewise makes
                     // the black brush a change that can be seen.
                     c.pad.PickPen(clWhite);
                     c.pad.PickFill(clLime);
                     c.pad.Drag({{30, 40}, {50, 60}});
                     c.events.clear();
                     Press(c.pad.Form().zmaz);
                   },
                   "Ciara", reCiara, S{"zmaz"},
                   [](Counted& c) {
                     EXPECT_FALSE(ShowsAnything(c.pad.Picture()));
                     EXPECT_EQ(c.pad.Canvas().Brush.Color, clBlack);
                   }},
        ActionCase{"PressGuma",
                   [](Counted& c) {
                     // Red first, because the pen starts black and the check for a black pen would
                     // otherwise pass even if the action did nothing.
                     c.pad.PickPen(clRed);
                     // Slides with the arrow keys, which raises OnChange along the way; the clear
                     // on the next line removes those events.
                     c.pad.Slide(c.pad.Form().TrackBar2, 7);
                     c.events.clear();
                     Press(c.pad.Form().guma);
                   },
                   "Ciara", reCiara, S{"guma"},
                   [](Counted& c) {
                     EXPECT_EQ(c.pad.Canvas().Pen.Color, clBlack);
                     // The width comes from TrackBar2, the slider set to 7 above, and not from
                     // TrackBar1, which still stands at 5.
                     EXPECT_EQ(c.pad.Canvas().Pen.Width, 7);
                     EXPECT_EQ(c.pad.Canvas().Brush.Color, clBlack);
                   }},
        // Focus as Tab gives it, nothing else.
        ActionCase{"FocusEachControlThatTakesIt",
                   [](Counted& c) {
                     TForm1& f = c.pad.Form();
                     // zmaz has the focus when the window opens, so it comes last: tried first, it
                     // would pass without the action doing anything. The vector's type is spelled
                     // out because the controls are of different classes.
                     for (QWidget* w : std::vector<QWidget*>{f.guma, f.ColorListBox1, f.ColorListBox2, f.TrackBar1,
                                                             f.TrackBar2, f.zmaz}) {
                       Do(w, QAccessibleActionInterface::setFocusAction());
                       EXPECT_EQ(QApplication::focusWidget(), w);
                     }
                   },
                   "Ciara", reCiara, S{},
                   [](Counted& c) {
                     // Focusing a list must not pick from it: nothing is highlighted and the pen
                     // keeps its starting colour.
                     EXPECT_EQ(c.pad.Form().ColorListBox1->ItemIndex(), -1);
                     EXPECT_EQ(c.pad.Canvas().Pen.Color, clBlack);
                   }},
        // An entry picked as the keys pick it: highlighted, framed, shown
        // whole, one click; the entry already highlighted clicks none.
        ActionCase{"PickAnEntryOutOfSight", [](Counted& c) { PickEntry(c.pad.Form().ColorListBox1, 40); }, "Ciara",
                   reCiara, S{"ColorListBox1"},
                   [](Counted& c) {
                     // The highlight, the focus frame and the pen must all have followed to row
                     // 40. The last check wants the whole row inside the viewport, so an entry
                     // scrolled only partly into view fails.
                     TColorListBox* l = c.pad.Form().ColorListBox1;
                     EXPECT_EQ(l->ItemIndex(), 40);
                     EXPECT_EQ(l->FocusIndex(), 40);
                     EXPECT_EQ(c.pad.Canvas().Pen.Color, NamedColors()[40].value);
                     EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->item(40))));
                   }},
        ActionCase{"PickTheHighlightedEntry", [](Counted& c) { PickEntry(c.pad.Form().ColorListBox2, 0); }, "Ciara",
                   reCiara, S{}},
        // A value set as the user moves the slider: one change.
        ActionCase{"SetThePenWidth", [](Counted& c) { SetValue(c.pad.Form().TrackBar1, 12); }, "Ciara", reCiara,
                   S{"TrackBar1"},
                   [](Counted& c) {
                     EXPECT_EQ(c.pad.Canvas().Pen.Width, 12);
                     // No colour was picked, yet the pen that started black is white after the
                     // change: moving this slider sets the colour along with the width.
                     EXPECT_EQ(c.pad.Canvas().Pen.Color, clWhite);
                   }},
        ActionCase{"SetAWidthOutOfRange",
                   [](Counted& c) {
                     // The slider ends at 50, so 80 must be held to 50, which is one change from
                     // 1; setting 50 then changes nothing. A slider that had really gone to 80
                     // would raise a second event on the way back.
                     SetValue(c.pad.Form().TrackBar2, 80);
                     SetValue(c.pad.Form().TrackBar2, 50);
                   },
                   "Ciara", reCiara, S{"TrackBar2"},
                   [](Counted& c) { EXPECT_EQ(c.pad.Form().TrackBar2->Position(), 50); }}),
    [](const ::testing::TestParamInfo<ActionCase>& c) { return std::string(c.param.name); });

}  // namespace
