// The picture control: the mouse events it delivers for sequences of real
// input (through Qt's window-system entry, so Qt's implicit grab and
// double-click detection and the window's router take part), its picture
// and how it shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "controls/timage.h"
#include "mouse_driver.h"

namespace {

// Walks the enum by value, so the text follows enum order and not the order in which keys or
// buttons went down: Left set first and Shift second still reads "[Shift Left]". An empty set
// gives "[]". The expected strings of the delivery cases are spelled in this order.
std::string Describe(TShiftState s) {
  // Indexed by the numeric value of TShiftStateEnum, so the entries must stay in step with the
  // enumerators up to ssExtra2, where the loop below ends.
  static const char* const names[] = {"Shift",  "Alt",    "Ctrl", "Left",   "Right",
                                      "Middle", "Double", "Meta", "Extra1", "Extra2"};
  std::string out = "[";
  for (int i = 0; i <= ssExtra2; ++i) {
    if (!s.Contains(static_cast<TShiftStateEnum>(i))) continue;
    // The string already holds the opening bracket, so only a size above 1 means that a name came
    // before and a space is due.
    if (out.size() > 1) out += ' ';
    out += names[i];
  }
  return out + "]";
}

// The button's value is the index, with no range check: the five names need values 0 to 4 in this
// order.
std::string Describe(TMouseButton b) {
  static const char* const names[] = {"L", "R", "M", "X1", "X2"};
  return names[b];
}

// Starts with a space so that it can be appended straight to a description: At(-50, 10) gives "
// -50,10".
std::string At(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }

// What the control delivers, one line per event.
struct Recorder {
  std::vector<std::string> calls;
  // The lambdas keep this Recorder's address, so it must not be moved or destroyed while the image
  // can still emit. Events delivered before this call leave no trace in the list.
  void Attach(TImage& image) {
    QObject::connect(&image, &TImage::OnMouseDown, [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
      calls.push_back("down " + Describe(b) + " " + Describe(s) + At(x, y));
    });
    QObject::connect(&image, &TImage::OnMouseMove, [this](QObject*, TShiftState s, int x, int y) {
      calls.push_back("move " + Describe(s) + At(x, y));
    });
    QObject::connect(&image, &TImage::OnMouseUp, [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
      calls.push_back("up " + Describe(b) + " " + Describe(s) + At(x, y));
    });
  }
};

// One step of input. Positions are relative to the control, which is 200 x 150
// at (100, 50) in a 400 x 300 window: (-50, 10) lies in the window beside the
// control, (-150, 500) outside the window.
struct Step {
  enum Kind {
    Press,
    Release,
    Move,
    Forget,      // the button goes up elsewhere: Qt never sees the release
    Deactivate,  // another window takes the keyboard focus
    Wheel,
    Quick,  // from here on, presses come fast enough for a double click
  } kind;
  Qt::MouseButton button = Qt::NoButton;
  QPointF at;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

Step Press(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier) { return {Step::Press, b, p, m}; }
Step Release(Qt::MouseButton b, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier) {
  return {Step::Release, b, p, m};
}
Step Move(QPointF p) { return {Step::Move, Qt::NoButton, p}; }
Step Forget(Qt::MouseButton b) { return {Step::Forget, b, {}}; }
Step Deactivate() { return {Step::Deactivate, Qt::NoButton, {}}; }
Step Wheel(QPointF p) { return {Step::Wheel, Qt::NoButton, p}; }
Step Quick() { return {Step::Quick, Qt::NoButton, {}}; }

struct DeliveryCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

// googletest finds this overload by argument type and prints the case's name in failure messages;
// without it, it would dump the raw bytes of the struct.
void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class MouseDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(MouseDelivery, DeliversExactlyTheseEvents) {
  QWidget host;
  host.resize(400, 300);
  TImage image(&host);
  image.setGeometry(100, 50, 200, 150);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  MouseDriver mouse(&image);
  // Qt ignores a move to where the pointer already is; start each case from
  // a place none of them uses.
  mouse.Move({-90, -40});
  Recorder rec;
  rec.Attach(image);
  QWidget other;
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case Step::Press: mouse.Press(s.button, s.at, s.mods); break;
      case Step::Release: mouse.Release(s.button, s.at, s.mods); break;
      case Step::Move: mouse.Move(s.at); break;
      case Step::Forget: mouse.Forget(s.button); break;
      case Step::Deactivate:
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        break;
      case Step::Wheel: {
        QWheelEvent e(s.at, image.mapToGlobal(s.at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&image, &e);
        break;
      }
      case Step::Quick: mouse.SetStep(10); break;
    }
  }
  EXPECT_EQ(rec.calls, GetParam().expected);
}

constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;

INSTANTIATE_TEST_SUITE_P(
    Sequences, MouseDelivery,
    ::testing::Values(
        DeliveryCase{
            "LeftDragKeepsCaptureOutsideControlAndWindow",
            {Move({10, 10}), Press(L, {10, 10}), Move({-50, 10}), Move({-150, 500}), Release(L, {-150, 500})},
            {"move [] 10,10", "down L [Left] 10,10", "move [Left] -50,10", "move [Left] -150,500", "up L [] -150,500"}},
        DeliveryCase{"RightDragCapturesNothing",
                     {Move({10, 10}), Press(R, {10, 10}), Move({50, 10}), Move({-50, 10}), Release(R, {-50, 10}),
                      Move({20, 20})},
                     {"move [] 10,10", "down R [Right] 10,10", "move [Right] 50,10", "move [] 20,20"}},
        DeliveryCase{"OtherButtonsAndTheHeldSet",
                     {Move({10, 10}), Press(Qt::BackButton, {10, 10}), Press(Qt::ForwardButton, {10, 10}),
                      Press(Qt::MiddleButton, {10, 10}), Release(Qt::BackButton, {10, 10}),
                      Release(Qt::ForwardButton, {10, 10}), Release(Qt::MiddleButton, {10, 10})},
                     {"move [] 10,10", "down X1 [Extra1] 10,10", "down X2 [Extra1 Extra2] 10,10",
                      "down M [Middle Extra1 Extra2] 10,10", "up X1 [Middle Extra2] 10,10", "up X2 [Middle] 10,10",
                      "up M [] 10,10"}},
        DeliveryCase{"KeyboardModifiers",
                     {Move({5, 5}),
                      Press(L, {5, 5}, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
                      Release(L, {5, 5}, Qt::ShiftModifier)},
                     {"move [] 5,5", "down L [Shift Alt Ctrl Left Meta] 5,5", "up L [Shift] 5,5"}},
        DeliveryCase{"CaptureTakesOtherButtonsAnywhere",
                     {Move({10, 10}), Press(L, {10, 10}), Move({-50, 10}), Press(R, {-50, 10}), Release(R, {-50, 10}),
                      Release(L, {-50, 10})},
                     {"move [] 10,10", "down L [Left] 10,10", "move [Left] -50,10", "down R [Left Right] -50,10",
                      "up R [Left] -50,10", "up L [] -50,10"}},
        DeliveryCase{"LeftPressOutsideDuringAnotherButtonsGrabIsDropped",
                     {Move({10, 10}), Press(R, {10, 10}), Move({-50, 10}), Press(L, {-50, 10}), Move({-40, 10}),
                      Release(L, {-40, 10}), Release(R, {-40, 10}), Move({30, 30})},
                     {"move [] 10,10", "down R [Right] 10,10", "move [] 30,30"}},
        DeliveryCase{
            "DoubleClickMarksTheSecondPress",
            {Quick(), Move({30, 30}), Press(L, {30, 30}), Release(L, {30, 30}), Press(L, {30, 30}),
             Release(L, {30, 30})},
            {"move [] 30,30", "down L [Left] 30,30", "up L [] 30,30", "down L [Left Double] 30,30", "up L [] 30,30"}},
        DeliveryCase{"MovesFlooredAndRepeatsDropped",
                     {Move({10.2, 10.7}), Move({10.9, 10.1}), Move({11, 10}), Move({11.4, 10.9})},
                     {"move [] 10,10", "move [] 11,10"}},
        // A repeat only while the pointer stays on the picture: any event
        // of the window between the two ends that.
        DeliveryCase{"RepeatAfterLeavingIsDelivered",
                     {Move({10, 10}), Move({-50, 10}), Move({10, 10}), Press(R, {10, 10}), Move({-50, 10}),
                      Move({10, 10}), Release(R, {10, 10})},
                     {"move [] 10,10", "move [] 10,10", "down R [Right] 10,10", "move [Right] 10,10", "up R [] 10,10"}},
        DeliveryCase{"PositionsKeptIn16Bits",
                     {Move({0, 0}), Press(L, {0, 0}), Move({100000, -100000}), Move({-100000, 100000}),
                      Release(L, {-100000, 100000})},
                     {"move [] 0,0", "down L [Left] 0,0", "move [Left] 32767,-32768", "move [Left] -32768,32767",
                      "up L [] -32768,32767"}},
        // The desktop keeps sending the mouse to a window that has lost the
        // keyboard focus, until the release.
        DeliveryCase{"DeactivationKeepsTheCapture",
                     {Move({10, 10}), Press(L, {10, 10}), Deactivate(), Move({-50, 10}), Release(L, {-50, 10})},
                     {"move [] 10,10", "down L [Left] 10,10", "move [Left] -50,10", "up L [] -50,10"}},
        DeliveryCase{"LeftReleaseLostElsewhereGivesNothing",
                     {Move({10, 10}), Press(L, {10, 10}), Forget(L), Move({-50, 10}), Move({20, 20}), Move({-50, 10})},
                     {"move [] 10,10", "down L [Left] 10,10", "move [] 20,20"}},
        DeliveryCase{
            "WheelAndUnknownButtonsGiveNothing",
            {Move({10, 10}), Wheel({10, 10}), Press(Qt::ExtraButton4, {10, 10}), Release(Qt::ExtraButton4, {10, 10})},
            {"move [] 10,10"}}),
    [](const ::testing::TestParamInfo<DeliveryCase>& c) { return std::string(c.param.name); });

// The picture is made at the first request with the control's size, black,
// and stays the same object (and size) afterwards.
TEST(Picture, MadeOnceAtFirstRequestWithTheControlsSize) {
  // The control is never shown here: the picture has to come from the request alone, not from a
  // first paint.
  TImage image;
  image.resize(64, 48);
  // This first request fixes the size, so the resize to 64 x 48 has to come before it.
  graphics::TCanvas& canvas = image.Canvas();
  const graphics::TBitmap& picture = image.Picture();
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 48);
  // Each pixel must be opaque black, alpha included; the first wrong one ends the test instead of
  // reporting up to 3072 failures.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(picture.PixelAt(x, y), 0xFF000000u) << x << "," << y;
  EXPECT_EQ(canvas.Pen.Color, graphics::clBlack);
  EXPECT_EQ(canvas.Pen.Width, 1);
  EXPECT_EQ(canvas.Brush.Color, graphics::clWhite);
  // A resize after creation is the moment when a picture might be rebuilt. The addresses are
  // compared because callers, like this test, hold references across it.
  image.resize(100, 100);
  EXPECT_EQ(&image.Canvas(), &canvas);
  EXPECT_EQ(&image.Picture(), &picture);
  EXPECT_EQ(picture.Width(), 64);
}

// Columns of alternating colours show every picture pixel as whole device
// pixels of its own colour at any device pixel ratio: no blend, no offset.
TEST(Picture, ShownUnscaledAndCrispAtAnyPixelRatio) {
  TImage image;
  image.resize(40, 30);
  graphics::TCanvas& canvas = image.Canvas();
  // Three colours in turn (column 0 red, 1 lime, 2 blue, 3 red again) make a shift by one or two
  // columns visible, in either direction.
  for (int x = 0; x < 40; ++x) {
    canvas.Brush.Color = (x % 3 == 0) ? graphics::clRed : (x % 3 == 1) ? graphics::clLime : graphics::clBlue;
    // The right and bottom edges are exclusive, so this fills the single column x over the full
    // height.
    canvas.FillRect(x, 0, x + 1, 30);
  }
  const graphics::TBitmap& picture = image.Picture();
  for (const double ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    // The sizes come out whole for each ratio: 40 x 30, 80 x 60 and 60 x 45.
    QImage shot(QSize(int(40 * ratio), int(30 * ratio)), QImage::Format_RGB32);
    // Has to be set before render, so that the control paints in its own 40 x 30 units and Qt
    // scales these to device pixels.
    shot.setDevicePixelRatio(ratio);
    // White is none of the three column colours, so a device pixel left unpainted fails the check
    // below.
    shot.fill(Qt::white);
    image.render(&shot);
    // Each device pixel shows one of the picture pixels it covers, unmixed
    // (at a whole ratio there is exactly one).
    auto covered = [ratio](int d) {
      // Gives the first and last picture pixel touched by device pixel d, which spans d / ratio to
      // (d + 1) / ratio. At 1.5, d = 1 spans 0.67 to 1.33 and touches pixels 0 and 1, while d = 2
      // spans 1.33 to 2 and touches pixel 1 only. At 2, d = 5 gives just pixel 2.
      return std::pair{int(std::floor(d / ratio)), int(std::ceil((d + 1) / ratio)) - 1};
    };
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const auto [x0, x1] = covered(x);
        const auto [y0, y1] = covered(y);
        // One exact match among the covered pixels is enough, so either neighbour may win at 1.5;
        // a mix of two colours equals neither and fails.
        bool shown = false;
        for (int py = y0; py <= y1; ++py)
          for (int px = x0; px <= x1; ++px) shown = shown || shot.pixel(x, y) == picture.PixelAt(px, py);
        ASSERT_TRUE(shown) << "device pixel " << x << "," << y << " is " << std::hex << shot.pixel(x, y);
      }
    }
  }
}

// Drawing asks for a repaint of exactly what it changed, and the repaint
// comes after the drawing code has returned, merged into one.
TEST(Picture, RepaintsOnlyTheReportedAreaAfterTheHandler) {
  QWidget host;
  host.resize(300, 200);
  TImage image(&host);
  image.setGeometry(20, 10, 200, 150);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  graphics::TCanvas& canvas = image.Canvas();
  // Lets paints still pending from showing the window and making the canvas run now, before the
  // spy is installed, so that they are not counted.
  QCoreApplication::processEvents();

  // Notes the region of each paint event and returns false, so the control still handles the event
  // as usual.
  struct PaintSpy : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
      return false;
    }
  } spy;
  image.installEventFilter(&spy);
  canvas.Brush.Color = graphics::clRed;
  canvas.FillRect(10, 10, 20, 30);
  canvas.FillRect(100, 50, 130, 60);
  // No event loop has run since the two fills, so a region recorded by now could only come from an
  // immediate repaint.
  EXPECT_TRUE(spy.regions.empty()) << "painted inside the drawing code";
  // Runs the event loop until the count is 1 or the wait times out; two separate paints would not
  // be the single merged one wanted here.
  QTRY_COMPARE(spy.regions.size(), std::size_t(1));
  // The union of the two rectangles, not their bounding box: FillRect(10, 10, 20, 30) is 10 wide
  // and 20 high, FillRect(100, 50, 130, 60) is 30 by 10. A repaint of the box around both, 120 x
  // 50 at (10, 10), would fail.
  EXPECT_EQ(spy.regions.front(), QRegion(10, 10, 10, 20) + QRegion(100, 50, 30, 10));
}

}  // namespace
