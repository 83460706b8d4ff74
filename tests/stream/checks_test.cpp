// Each check catches the fault it is there for: the fault is planted right
// after the window's own handling of a move (before the checks look), or in
// how a control or the router takes events, in a stream that passes every
// check without it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QWindow>

#include "checks.h"
#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "graphics/work_counter.h"
#include "parse.h"
#include "unit1_testing.h"

namespace {

using namespace graphics;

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
  const char* setup;                    // runs first, with every check
  std::function<void(TForm1&)> onMove;  // the fault, done right after each handled move
  std::function<void(TForm1&)> beforeChecker;
  const char* step;   // the action the fault comes with
  const char* fault;  // what the report must say
  // Where the step, or what the report says, depends on the window's
  // geometry: made from it.
  std::function<std::string(TForm1&)> stepFrom = nullptr;
  std::function<std::string(TForm1&)> faultFrom = nullptr;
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
  const stream::Stream step = Parse(c.stepFrom ? c.stepFrom(driver.Form()).c_str() : c.step);
  ASSERT_EQ(step.size(), 1u);
  const std::string fault = c.faultFrom ? c.faultFrom(driver.Form()) : c.fault;
  const std::vector<std::string> faults = checker.Step(step[0]);
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults.front().find(fault), std::string::npos) << faults.front();
}

constexpr const char* kPenDrag = "pen clYellow mouse\nslider pen 7 drag\ntool pen\npress left 100 100";

// Paints a tool button sunk and on, as Qt paints one the mouse holds.
class PaintedDown : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* b = static_cast<TSpeedButton*>(o);
    QStyleOptionToolButton option;
    option.initFrom(b);
    option.text = b->text();
    option.font = b->font();
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    option.state |= QStyle::State_Sunken | QStyle::State_On;
    QPainter painter(b);
    b->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, b);
    return true;
  }
};

// A press on the fill list's partly shown row, found from the list's
// geometry and row height.
std::string PressOnThePartlyShownRow(TForm1& f) {
  TColorListBox& list = *f.ColorListBox2;
  const QRect strip = ShownPartOfRow(list, list.viewport()->height() / list.sizeHintForRow(0));
  const QPoint p = f.Image1->mapFrom(&f, list.viewport()->mapTo(&f, strip.center()));
  return "press left " + std::to_string(p.x()) + " " + std::to_string(p.y());
}

// Label3 raised over the fill list. A face smaller than the window's leaves
// the label over the list's frame alone, so it is made to reach the rows
// first, as the window's own face makes it.
void LabelRaisedOverTheRows(TForm1& f) {
  const QWidget* rows = f.ColorListBox2->viewport();
  QRect label = f.Label3->geometry();
  label.setBottom(std::max(label.bottom(), rows->mapTo(&f, QPoint(0, 3)).y()));
  f.Label3->setGeometry(label);
  f.Label3->raise();
}

// The fill list scrolled just far enough to show clWhite (entry 15, out of
// sight at first) whole, as its last row: found from the rows it shows whole.
std::string TopRowShowingWhiteLast(TForm1& f) {
  const TColorListBox& list = *f.ColorListBox2;
  const int white = 15;
  int whole = 0;
  while (list.visualItemRect(list.item(whole)).bottom() < list.viewport()->height()) ++whole;
  return "ColorListBox2 never scrolled to top row " + std::to_string(white - whole + 1);
}

// Typed letters searched for as Qt's list does, the list not scrolling.
class SearchWithoutScrolling : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(e)->text();
    if (text.isEmpty() || !text.front().isLetterOrNumber()) return false;
    auto* list = static_cast<TColorListBox*>(o);
    const int before = list->ItemIndex();
    list->setAutoScroll(false);
    list->QListWidget::keyboardSearch(text);
    list->setAutoScroll(true);
    if (list->ItemIndex() != before) emit list->OnClick(list);
    return true;
  }
};

// A fault planted in how a control or the router takes events: `fault` sees
// each event of the object watched before the object (and its other
// filters) does, and says whether it has dealt with it. Events it sends
// from there reach the object as they would without the fault.
class Planted : public QObject {
 public:
  Planted(QObject* watched, std::function<bool(QObject*, QEvent*)> fault) : QObject(watched), fault_(std::move(fault)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (busy_) return false;
    busy_ = true;
    const bool done = fault_(o, e);
    busy_ = false;
    return done;
  }

 private:
  std::function<bool(QObject*, QEvent*)> fault_;
  bool busy_ = false;
};

bool IsMouse(const QEvent* e) {
  return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
         e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonDblClick;
}

// A picture that also takes the window's mouse events outside it that the
// router sends elsewhere, as `take` says, and hands them to the handlers.
void PictureTakesOutside(TForm1& f, std::function<bool(const QMouseEvent&)> take) {
  new Planted(f.windowHandle(), [&f, take](QObject*, QEvent* e) {
    if (!IsMouse(e)) return false;
    const auto& m = *static_cast<QMouseEvent*>(e);
    const QPoint p = f.Image1->mapFrom(&f, m.position().toPoint());
    if (f.Image1->rect().contains(p) || !take(m)) return false;
    if (m.type() == QEvent::MouseMove) emit f.Image1->OnMouseMove(f.Image1, TShiftState(), p.x(), p.y());
    if (m.type() == QEvent::MouseButtonRelease)
      emit f.Image1->OnMouseUp(f.Image1, m.button() == Qt::RightButton ? mbRight : mbLeft, TShiftState(), p.x(), p.y());
    return false;
  });
}

// A router that, once the left button went down, takes it for held until
// its release comes.
void RouterMissesTheLeftUp(TForm1& f) {
  auto down = std::make_shared<bool>(false);
  new Planted(f.windowHandle(), [down](QObject* window, QEvent* e) {
    if (!IsMouse(e)) return false;
    const auto& m = *static_cast<QMouseEvent*>(e);
    if (m.button() == Qt::LeftButton) *down = m.type() != QEvent::MouseButtonRelease;
    if (!*down || (m.buttons() & Qt::LeftButton) || m.button() == Qt::LeftButton) return false;
    QMouseEvent held(m.type(), m.position(), m.scenePosition(), m.globalPosition(), m.button(),
                     m.buttons() | Qt::LeftButton, m.modifiers());
    QCoreApplication::sendEvent(window, &held);
    return true;
  });
}

// A tool button whose toggle is Qt's own: the button turned over, no click.
class TurnedOver : public QAccessibleWidget {
 public:
  explicit TurnedOver(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString&) override { static_cast<QAbstractButton*>(widget())->toggle(); }
};

// Makes `b` offer that toggle to a screen reader from now on.
void ToggleTurnsOver(TSpeedButton* b) {
  static const bool installed = [] {
    QAccessible::installFactory([](const QString& className, QObject* o) -> QAccessibleInterface* {
      if (className != QLatin1String("TSpeedButton") || !o->property("toggleTurnsOver").toBool()) return nullptr;
      return new TurnedOver(static_cast<QWidget*>(o));
    });
    return true;
  }();
  (void)installed;
  b->setProperty("toggleTurnsOver", true);
  // The interface made before, if any, goes; the next is made anew.
  if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
}

// Pages the pen-width slider once more when it reaches 11.
void PageOnceMore(TForm1& f) {
  auto done = std::make_shared<bool>(false);
  QObject::connect(f.TrackBar1, &TTrackBar::OnChange, f.TrackBar1, [&f, done](QObject*) {
    if (*done || f.TrackBar1->Position() != 11) return;
    *done = true;
    f.TrackBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
  });
}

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
                "the picture before the move (no snapshot yet)"},
      // Inside the rectangle's own extent, where only the plain drawing of
      // the shape tells what belongs.
      PlantCase{"WrongPixelInsideARectangle", "fill clBlue mouse\ntool rectangle\npress left 10 10\nmove 40 40",
                [](TForm1& f) {
                  TCanvas& c = f.Image1->Canvas();
                  const TColor saved = c.Brush.Color;
                  c.Brush.Color = clRed;
                  c.FillRect(30, 30, 31, 31);
                  c.Brush.Color = saved;
                },
                nullptr, "move 50 60",
                "pixel (30,30) is ffff0000, the snapshot with the shape drawn once on it has ff0000ff"},
      PlantCase{"FreehandBeyondItsSegment", kPenDrag, ReportedStrayPixel, nullptr, "move-by 5 5",
                "freehand move from (100,100) to (105,105) with a 7 px pen reported [500,400 .. 500,400], beyond "
                "[97,97 .. 108,108]"},
  };
  // The models of the controls (models.h).
  const char* const kFillRed = "fill clRed mouse\nmove 10 10";
  cases.insert(
      cases.end(),
      {
          PlantCase{"ListFrameApartFromItsHighlight", kFillRed,
                    [](TForm1& f) { f.ColorListBox2->setCurrentRow(7, QItemSelectionModel::NoUpdate); }, nullptr,
                    "move 20 20", "ColorListBox2's focus frame is on entry 7, the model's on 9"},
          PlantCase{"ListClickWithNothingChanged", kFillRed,
                    [](TForm1& f) { emit f.ColorListBox2->OnClick(f.ColorListBox2); }, nullptr, "move 20 20",
                    "ColorListBox2 clicked 1 times, the model 0"},
          // An entry every list shows whole, so that nothing scrolls.
          PlantCase{"ListHighlightMovedByNobody", "move 10 10",
                    [](TForm1& f) { f.ColorListBox2->setSelected(clMaroon); }, nullptr, "move 20 20",
                    "ColorListBox2 highlights entry 1, the model 0"},
          PlantCase{"BrushNotTheListsSelected", "move 10 10", nullptr,
                    [](TForm1& f) {
                      QObject::connect(f.ColorListBox2, &TColorListBox::OnClick, f.ColorListBox2,
                                       [&f](QObject*) { f.Image1->Canvas().Brush.Color = clRed; });
                    },
                    "fill clLime mouse", "ColorListBox2's click left the brush at ff, the model's ff00"},
          // The strip of the fill list under its label lost to the label:
          // the press on the highlighted entry went there, so the release
          // over the list clicks nothing.
          PlantCase{"LabelOverTheList", "press left on Label3 & ColorListBox2 rows", nullptr, LabelRaisedOverTheRows,
                    "release left on Label3 & ColorListBox2 rows", "ColorListBox2 clicked 0 times, the model 1"},
          PlantCase{"SliderMovedByNobody", kFillRed, [](TForm1& f) { f.TrackBar1->setValue(9); }, nullptr, "move 20 20",
                    "TrackBar1 stands at 9, the model at 5"},
          PlantCase{"SliderChangeRaisedTwice", kFillRed, [](TForm1& f) { emit f.TrackBar1->OnChange(f.TrackBar1); },
                    nullptr, "move 20 20", "TrackBar1 changed to 5 from 5 with nothing to change it"},
          // Held where the thumb centre stands at 12, from 5: 7, 9, 11.
          PlantCase{"HeldGroovePastThePointer", "move 10 10", nullptr, PageOnceMore, "hold pen 12 200",
                    "TrackBar1 changed to 13"},
          // Taken by the mouse at 5, the thumb jumps.
          PlantCase{"ThumbAwayFromThePointer", "move 10 10", nullptr,
                    [](TForm1& f) {
                      QObject::connect(f.TrackBar1, &QAbstractSlider::sliderPressed, f.TrackBar1,
                                       [&f] { f.TrackBar1->setSliderPosition(40); });
                    },
                    "press left on TrackBar1 thumb 5", "TrackBar1 dragged to 40"},
          PlantCase{"SecondToolButtonLooksDown", kFillRed,
                    [](TForm1& f) {
                      f.pero->installEventFilter(new PaintedDown(f.pero));
                      f.pero->update();
                    },
                    nullptr, "move 20 20", "pero looks down, the model's down button is Ciara"},
          PlantCase{"ToolButtonDownWithoutAClick", kFillRed, [](TForm1& f) { f.obdlznik->SetDown(true); }, nullptr,
                    "move 20 20", "Ciara is up, the model's down button is Ciara"},
          // Where the picture's events come from: the router and the
          // picture as the model predicts them from the input.
          PlantCase{"RightReleaseOutsideThePictureEndsTheDrag", "press right 100 100\nmove 150 150\nmove -50 150",
                    nullptr,
                    [](TForm1& f) {
                      PictureTakesOutside(f, [](const QMouseEvent& m) {
                        return m.type() == QEvent::MouseButtonRelease && m.button() == Qt::RightButton;
                      });
                    },
                    "release right -50 150", "Image1MouseUp(mbRight, -50, 150) came where the model expected nothing"},
          PlantCase{"UncapturedMoveOutsideThePictureReachesIt", "press right 100 100\nmove 150 150", nullptr,
                    [](TForm1& f) {
                      PictureTakesOutside(f, [](const QMouseEvent& m) {
                        return m.type() == QEvent::MouseMove && !(m.buttons() & Qt::LeftButton);
                      });
                    },
                    "move -50 150", "Image1MouseMove(-50, 150) came where the model expected nothing"},
          PlantCase{"CoordinatesOffByOne", "key tab", nullptr,
                    [](TForm1& f) {
                      new Planted(f.Image1, [](QObject* image, QEvent* e) {
                        if (!IsMouse(e)) return false;
                        const auto& m = *static_cast<QMouseEvent*>(e);
                        const QPointF by(1, 0);
                        QMouseEvent shifted(m.type(), m.position() + by, m.scenePosition() + by,
                                            m.globalPosition() + by, m.button(), m.buttons(), m.modifiers());
                        QCoreApplication::sendEvent(image, &shifted);
                        return true;
                      });
                    },
                    "press left 100 100",
                    "Image1MouseMove(101, 100) came where the model expected Image1MouseMove(100, 100)"},
          // The release lost, then a move over the window's background
          // (window (280, 300)).
          PlantCase{"RouterMissesTheLeftUpAfterALostRelease", "press left 100 100\nlose-capture", nullptr,
                    RouterMissesTheLeftUp, "move -16 276",
                    "Image1MouseMove(-16, 276) came where the model expected nothing"},
          PlantCase{"PageKeyOneRowTooMany", "key tab", nullptr,
                    [](TForm1& f) {
                      new Planted(f.ColorListBox2, [](QObject* list, QEvent* e) {
                        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_PageDown)
                          return false;
                        for (const Qt::Key k : {Qt::Key_PageDown, Qt::Key_Down}) {
                          QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
                          QCoreApplication::sendEvent(list, &press);
                        }
                        return true;
                      });
                    },
                    "key pagedown", "ColorListBox2's click left the brush at"},
          // zmaz has the focus when the window opens.
          PlantCase{"PushButtonDeafToEnter", "move 10 10", nullptr,
                    [](TForm1& f) {
                      new Planted(f.zmaz, [](QObject*, QEvent* e) {
                        if (e->type() != QEvent::KeyPress) return false;
                        const int key = static_cast<QKeyEvent*>(e)->key();
                        return key == Qt::Key_Return || key == Qt::Key_Enter;
                      });
                    },
                    "key keypad-enter", "zmaz clicked 0 times, the model 1"},
          // The release on the strip below the pen list's last row lost.
          PlantCase{"ListWithNoStripClick", "move 10 10", nullptr,
                    [](TForm1& f) {
                      TColorListBox* list = f.ColorListBox1;
                      new Planted(list->viewport(), [list](QObject*, QEvent* e) {
                        if (e->type() != QEvent::MouseButtonRelease) return false;
                        return StripBelowTheLastRow(*list).contains(static_cast<QMouseEvent*>(e)->position().toPoint());
                      });
                    },
                    "strip pen", "ColorListBox1 clicked 0 times, the model 1"},
          // Held below the handle where it stands with row 40 on top: the
          // first page held back (the handle would pass the pointer) is
          // taken all the same.
          PlantCase{"ScrollBarPagesPastThePointer", "move 10 10", nullptr,
                    [](TForm1& f) {
                      QScrollBar* bar = f.ColorListBox1->verticalScrollBar();
                      auto done = std::make_shared<bool>(false);
                      QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, done](int action) {
                        if (*done || action != QAbstractSlider::SliderPageStepAdd) return;
                        if (bar->sliderPosition() != bar->value()) return;
                        *done = true;
                        bar->setSliderPosition(bar->value() + bar->pageStep());
                      });
                    },
                    "bar-hold pen 40 600", "ColorListBox1's scroll bar paged from top row"},
          PlantCase{"ToggleLeavesTheToolGroupEmpty", "move 10 10", nullptr, [](TForm1& f) { ToggleTurnsOver(f.Ciara); },
                    "reader Ciara toggle", "Ciara is up, the model's down button is Ciara"},
          PlantCase{"PressNeverReachesThePicture", kFillRed, [](TForm1& f) { f.Image1->blockSignals(true); }, nullptr,
                    "press left 150 150", "Image1MouseDown(mbLeft, 150, 150) never came"},
          // The list's top row is the model's own.
          PlantCase{
              "ListScrollsAPressedRowIntoView", "move 10 10", nullptr,
              [](TForm1& f) {
                QObject::connect(f.ColorListBox2, &TColorListBox::OnClick, f.ColorListBox2,
                                 [&f](QObject*) { f.ColorListBox2->scrollToItem(f.ColorListBox2->currentItem()); });
              },
              "", "ColorListBox2 scrolled to top row 1 from 0 with nothing to scroll it", PressOnThePartlyShownRow},
          PlantCase{"TypedEntryLeftOutOfSight", "key tab", nullptr,
                    [](TForm1& f) { f.ColorListBox2->installEventFilter(new SearchWithoutScrolling(f.ColorListBox2)); },
                    "type clWhi", "", nullptr, TopRowShowingWhiteLast},
          PlantCase{"ListScrollsByItself", "move 10 10",
                    [](TForm1& f) { f.ColorListBox2->verticalScrollBar()->setValue(10); }, nullptr, "move 20 20",
                    "ColorListBox2 scrolled to top row 10 from 0 with nothing to scroll it"},
          // The release lost on the groove halfway along (where the thumb
          // would stand at 25), then the window sees the left button up;
          // the slider pages all the same.
          PlantCase{"SliderPagesAfterTheLeftButtonIsKnownUp",
                    "slider pen 5 keys\npress left on TrackBar1 thumb 25\nlose-capture",
                    [](TForm1& f) { f.TrackBar1->triggerAction(QAbstractSlider::SliderPageStepAdd); }, nullptr,
                    "move 100 100", "with nothing to change it"},
          // The drawing state is the model's own.
          PlantCase{"PenWidthNotTheSliders", "move 10 10", nullptr,
                    [](TForm1& f) {
                      QObject::connect(f.TrackBar1, &TTrackBar::OnChange, f.TrackBar1,
                                       [&f](QObject*) { f.Image1->Canvas().Pen.Width = 3; });
                    },
                    "slider pen 9 keys", "the pen is ffffff 3 px, the model's ffffff 9 px"},
          PlantCase{"ToolClickFromNowhere", "move 10 10", [](TForm1& f) { emit f.pero->OnClick(f.pero); }, nullptr,
                    "move 20 20", "Rezim is rePero, the model's reCiara"},
          PlantCase{"PenPositionMovedBehindTheModel", kPenDrag, [](TForm1& f) { f.Image1->Canvas().MoveTo(0, 0); },
                    nullptr, "move 120 110", "the pen position is (0,0), the model's (120,110)"},
          // The snapshot changed after the press took it: drawn back, it no
          // longer matches the picture as it was at the press.
          PlantCase{"SnapshotChangedAfterThePress", "tool rectangle\npress left 10 10\nmove 40 40", nullptr,
                    [](TForm1& f) {
                      QObject::connect(f.Image1, &TImage::OnMouseDown, f.Image1,
                                       [](QObject*, TMouseButton, TShiftState, int, int) {
                                         TBitmap& bmp = const_cast<TBitmap&>(*ReadDrawingStateForTests().Bmp);
                                         bmp.MutableBits()[20 * std::size_t(bmp.Width()) + 20] = 0xFFFF0000u;
                                       });
                    },
                    "move 15 15", "pixel (20,20) outside the shape's extent is ffff0000, the snapshot has ff000000"},
      });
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

INSTANTIATE_TEST_SUITE_P(Checks, PlantedFaults, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PlantCase>& c) { return std::string(c.param.name); });

}  // namespace
