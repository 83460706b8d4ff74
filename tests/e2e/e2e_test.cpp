// The real program in a real X server: a private Xvfb with no window manager
// (so no frame), input through XTest (xdotool), the screen's pixels read
// back. Each test starts the program, acts as a user would, and ends it the
// way a window manager does when the user closes the window; the program must
// then exit with status 0 and have printed nothing.
//
//   e2e_test --program <path of sketchpad>
//
// Exits with 77 (reported as skipped) where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "x_session.h"

// Xlib defines Bool and friends as macros, which Qt's headers refuse to follow.
#include <X11/Xlib.h>

namespace {

XServer* g_server = nullptr;
QString g_program;

// Where the window's client area stands (the whole window: there is no frame)
// and the picture in it.
const QRect kClientArea(255, 106, 924, 534);
const QPoint kPicture(296, 24);
const QColor kWindowColour(241, 205, 221);
// Spots of the client area where only the window's background shows.
const QPoint kBareSpots[] = {{200, 400}, {280, 300}, {920, 10}, {600, 527}};

// Another program's window, off to the side of the program's, on a
// connection of its own: it takes the keyboard focus the way a program the
// user turns to does.
class OtherProgram {
 public:
  explicit OtherProgram(const QString& display) : dpy_(XOpenDisplay(display.toLocal8Bit().constData())) {
    if (!dpy_) return;
    window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 1200, 950, 60, 60, 0, 0, 0);
    XMapWindow(dpy_, window_);
    XSync(dpy_, False);
  }
  ~OtherProgram() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Ok() const { return dpy_ != nullptr; }
  // Returns once the server has moved the focus.
  void TakeFocus() {
    XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
  }

 private:
  ::Display* dpy_;
  XWindow window_ = 0;
};

class Sketchpad : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<XConnection>(g_server->Display());
    ASSERT_TRUE(x_->Ok());
    ASSERT_TRUE(runtimeDir_.isValid());
    StartProgram(program_, *g_server, g_program, arguments_, runtimeDir_.path(),
                 SKETCHPAD_SOURCE_DIR "/tests/e2e/lsan.supp");
    ASSERT_TRUE(program_.waitForStarted()) << program_.errorString().toStdString();

    std::optional<XWindow> found;
    ASSERT_TRUE(WaitUntil([&] { return (found = x_->FindViewable("Form1")).has_value(); })) << "no window titled Form1";
    window_ = *found;
    // Everything below acts on stored positions: the window must stand at its
    // own. Then wait until it is painted.
    ASSERT_EQ(x_->Geometry(window_), kClientArea);
    ASSERT_TRUE(WaitUntil([&] {
      const QImage shot = Shot();
      return std::all_of(std::begin(kBareSpots), std::end(kBareSpots),
                         [&](QPoint p) { return shot.pixelColor(p) == kWindowColour; }) &&
             shot.pixelColor(kPicture + QPoint(300, 240)) == Qt::black;
    })) << "the window is not painted as it should be";
  }

  void TearDown() override {
    if (HasFailure()) {
      const QString file = QString("%1/e2e-%2.png")
                               .arg(QCoreApplication::applicationDirPath(),
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
      last_.save(file);
      std::cout << "[ SAVED    ] the last screenshot of the client area: " << file.toStdString() << "\n";
    }
    if (program_.state() != QProcess::NotRunning) Close();
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    const QByteArray errors = program_.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
  }

  // Closes the window as a window manager does for the user, and waits for
  // the program to end.
  void Close() {
    ASSERT_TRUE(x_->TakesDeleteRequests(window_));
    x_->RequestClose(window_);
    EXPECT_TRUE(program_.waitForFinished(10'000)) << "the program did not end when its window was closed";
  }

  // The client area as the screen shows it.
  QImage Shot() {
    last_ = x_->Grab(kClientArea);
    return last_;
  }

  // One xdotool run: its commands reach the X server in one go.
  static void Xdotool(const QStringList& commands) {
    ASSERT_EQ(QProcess::execute("xdotool", commands), 0) << "xdotool";
  }
  // xdotool's words for moving the pointer to a point of the client area, or
  // of the picture.
  static QStringList To(QPoint client) {
    return {"mousemove", QString::number(kClientArea.x() + client.x()), QString::number(kClientArea.y() + client.y())};
  }
  static QStringList ToPicture(QPoint p) { return To(kPicture + p); }
  static QStringList Keys(const QString& key, int times = 1) {
    QStringList words;
    for (int i = 0; i < times; ++i) words << "key" << key;
    return words;
  }
  // The first row of a colour list (clBlack): a click there gives the list
  // the focus, and keys then walk it.
  static QStringList ClickFirstRow(QPoint listTopLeft) { return To(listTopLeft + QPoint(20, 10)) << Click(); }
  // A white pen 6 wide: the pen list's first row, Tab to the width slider,
  // one step right.
  static QStringList WhitePenSixWide() { return ClickFirstRow({8, 32}) << Keys("Tab") << Keys("Right"); }
  // xdotool's words for the mouse buttons: 1 left, 3 right.
  static QStringList Click() { return {"click", "1"}; }
  static QStringList Press(int button) { return {"mousedown", QString::number(button)}; }
  static QStringList Release(int button) { return {"mouseup", QString::number(button)}; }
  // xdotool's words for acting on the program's window as another program
  // can: unmapping it, moving its client area's top-left to `to`, mapping it.
  QStringList Unmap() const { return {"windowunmap", "--sync", QString::number(window_)}; }
  QStringList MoveWindow(QPoint to) const {
    return {"windowmove", "--sync", QString::number(window_), QString::number(to.x()), QString::number(to.y())};
  }
  QStringList Map() const { return {"windowmap", "--sync", QString::number(window_)}; }

  QStringList arguments_;  // on the program's command line
  std::unique_ptr<XConnection> x_;
  QTemporaryDir runtimeDir_;
  QProcess program_;
  XWindow window_ = 0;
  QImage last_;
};

// Placement, class, icon, frame wishes and look, as the X server has them.
TEST_F(Sketchpad, StandsWhereStoredAndIdentifiesItself) {
  // Placed by the program itself: the client area at (255, 106), 924 x 534
  // (checked on start), its wish recorded for window managers.
  // The window class matches the desktop entry's StartupWMClass, so a desktop
  // ties the window to the installed entry and its icon.
  const QStringList wmClass = x_->WmClass(window_);
  EXPECT_EQ(wmClass, QStringList({"sketchpad", "sketchpad"}));
  QFile entry(SKETCHPAD_SOURCE_DIR "/resources/sketchpad.desktop");
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(entry.readAll().split('\n').contains("StartupWMClass=" + wmClass.value(1).toUtf8()));
  // The icon in its six drawn sizes.
  EXPECT_EQ(x_->IconSides(window_), (std::set<int>{16, 32, 48, 64, 128, 256}));
  // A sizeable frame with title, system menu, minimise and maximise buttons.
  const std::vector<unsigned long> motif = x_->MotifHints(window_);
  ASSERT_EQ(motif.size(), 3u);
  constexpr unsigned long kFunctionsAndDecorations = 0x3;
  constexpr unsigned long kResizeMoveMinimiseMaximiseClose = 0x3e;
  constexpr unsigned long kBorderResizeTitleMenuMinimiseMaximise = 0x7e;
  EXPECT_EQ(motif[0] & kFunctionsAndDecorations, kFunctionsAndDecorations);
  EXPECT_EQ(motif[1] & (kResizeMoveMinimiseMaximiseClose | 1), kResizeMoveMinimiseMaximiseClose);
  EXPECT_EQ(motif[2] & (kBorderResizeTitleMenuMinimiseMaximise | 1), kBorderResizeTitleMenuMinimiseMaximise);
  const std::optional<QSize> min = x_->MinSize(window_);
  const std::optional<QSize> max = x_->MaxSize(window_);
  EXPECT_FALSE(min && max && *min == *max) << "fixed size";
  // The background round the controls, the black picture, and controls drawn
  // over the background (the zmaz button, the pen colour list).
  const QImage shot = Shot();
  for (const QPoint p : kBareSpots) EXPECT_EQ(shot.pixelColor(p), kWindowColour) << p.x() << "," << p.y();
  EXPECT_EQ(shot.pixelColor(kPicture), Qt::black);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(607, 495)), Qt::black);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(-1, -1)), kWindowColour);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(608, 496)), kWindowColour);
  EXPECT_NE(shot.pixelColor(6 + 62, 488 + 5), kWindowColour);
  EXPECT_EQ(shot.pixelColor(8 + 100, 32 + 180), QColor(191, 223, 255));
}

// A tool, a pen colour and width, a fill colour, all picked with the mouse
// and keys on the controls, then a drag on the picture.
TEST_F(Sketchpad, DrawsARectangleWithThePickedToolAndColours) {
  const QPoint penList(8, 32);
  const QPoint fillList(6, 288);
  // The pen: the list's first row, Tab to the width slider and five steps
  // right (a white pen 10 wide), Shift+Tab back and nine rows down (clRed).
  Xdotool(ClickFirstRow(penList) << Keys("Tab") << Keys("Right", 5) << Keys("shift+Tab") << Keys("Down", 9));
  // The fill: ten rows down from clBlack, clLime.
  Xdotool(ClickFirstRow(fillList) << Keys("Down", 10));
  // The rectangle tool, and a drag from (100, 100) to (300, 250).
  Xdotool(To({207, 91}) << Click());
  Xdotool(ToPicture({100, 100}) << Press(1) << ToPicture({200, 180}) << ToPicture({300, 250}) << Release(1));

  const QColor red(255, 0, 0);
  const QColor lime(0, 255, 0);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(200, 175)) == lime; }))
      << "no rectangle filled lime";
  const QImage shot = Shot();
  struct Spot {
    QPoint at;  // in the picture
    QColor colour;
  };
  // The box covers x 100..299 and y 100..249; the pen, 10 wide, is centred
  // on its edge lines, 5 pixels out and 4 in.
  const Spot spots[] = {
      {{94, 175}, Qt::black}, {{95, 175}, red},        {{104, 175}, red}, {{105, 175}, lime},
      {{293, 175}, lime},     {{294, 175}, red},       {{303, 175}, red}, {{304, 175}, Qt::black},
      {{200, 94}, Qt::black}, {{200, 95}, red},        {{200, 104}, red}, {{200, 105}, lime},
      {{200, 243}, lime},     {{200, 244}, red},       {{200, 253}, red}, {{200, 254}, Qt::black},
      {{50, 50}, Qt::black},  {{500, 400}, Qt::black},
  };
  for (const Spot& s : spots)
    EXPECT_EQ(shot.pixelColor(kPicture + s.at), s.colour) << "picture " << s.at.x() << "," << s.at.y();
}

// Every motion the X server reports during a drag reaches the freehand pen:
// a zigzag sent in one burst has each of its tips drawn. Merging motion
// events, as Qt does unless told not to, would join far fewer points and
// leave tips out.
TEST_F(Sketchpad, DrawsEveryTipOfAFastZigzag) {
  // A white pen 6 wide, then the freehand pen.
  Xdotool(WhitePenSixWide());
  Xdotool(To({206, 51}) << Click());
  std::vector<QPoint> tips;
  for (int i = 0; i <= 20; ++i) tips.emplace_back(40 + 25 * i, i % 2 == 0 ? 120 : 380);
  QStringList burst = ToPicture({20, 250}) << Press(1);
  for (const QPoint tip : tips) burst << ToPicture(tip);
  burst << Release(1);
  Xdotool(burst);

  const QColor white(255, 255, 255);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + tips.back()) == white; }))
      << "the stroke never reached its last point";
  const QImage shot = Shot();
  for (const QPoint tip : tips)
    EXPECT_EQ(shot.pixelColor(kPicture + tip), white) << "tip " << tip.x() << "," << tip.y();
}

// The fill colour list's top strip, under the end of its label, belongs to
// the list: a click there gives the list the focus, and keys then walk it.
// A right button held on the window's background meanwhile keeps no input
// from the picture.
TEST_F(Sketchpad, LabelStripReachesTheListAndAHeldButtonBlocksNothing) {
  // The fill: a click on the list's top strip (the label "farba výplne"
  // reaches down over it), then nine rows down from clBlack: clRed.
  Xdotool(To({60, 292}) << Click() << Keys("Down", 9));
  // A white pen 6 wide, the rectangle tool.
  Xdotool(WhitePenSixWide());
  Xdotool(To({207, 91}) << Click());
  // The right button held on the background while the left drags a
  // rectangle on the picture.
  Xdotool(To({200, 400}) << Press(3) << ToPicture({100, 100}) << Press(1) << ToPicture({200, 180})
                         << ToPicture({300, 250}) << Release(1) << Release(3));
  const QColor red(255, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(200, 175)) == red; }))
      << "no rectangle filled red";
  EXPECT_EQ(Shot().pixelColor(kPicture + QPoint(100, 175)), Qt::white);
}

// The middle of the strip below the pen list's last row, as `shot` shows the
// list at its end, in the face in force: up the swatches' column from the
// list's frame, the list's background down there is the strip and the last
// row's margin of 3 pixels under its swatch, whose outline is black. None
// where the rows fill the list to its frame.
std::optional<QPoint> PenListStrip(const QImage& shot) {
  const QRect list(8, 32, 129, 186);
  const int x = list.left() + 12;          // inside every swatch, whatever the frame
  const QColor background(191, 223, 255);  // the list's colour
  int y = list.bottom();
  while (y > list.top() && shot.pixelColor(x, y) == Qt::black) --y;  // a dark frame's edge
  while (y > list.top() && shot.pixelColor(x, y) != Qt::black && shot.pixelColor(x, y) != background) --y;
  const int stripBottom = y;
  while (y > list.top() && shot.pixelColor(x, y) == background) --y;
  if (shot.pixelColor(x, y) != Qt::black) return std::nullopt;
  const int stripTop = y + 4;
  if (stripTop > stripBottom) return std::nullopt;
  return QPoint(60, (stripTop + stripBottom) / 2);
}

// The pen list wheeled to its end shows a strip below its last row (9
// pixels in Purisa, how many in the face in force); a click there, before
// any pick, sets the pen to the list's stored colour, clNone, which draws
// white. Return on the clear button, four Tabs on from the list, clears the
// picture as Space does.
TEST_F(Sketchpad, PenListStripGivesAWhitePenAndReturnClears) {
  QStringList wheel = To({60, 120});
  for (int i = 0; i < 20; ++i)
    wheel << "click"
          << "5";
  Xdotool(wheel);
  // Read once the list holds still at its end.
  QImage before = Shot(), now;
  ASSERT_TRUE(WaitUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    now = Shot();
    return std::exchange(before, now) == now;
  }));
  const std::optional<QPoint> strip = PenListStrip(now);
  if (!strip) GTEST_SKIP() << "the face in force leaves no strip below the pen list's last row";
  Xdotool(To(*strip) << Click());
  Xdotool(To({206, 51}) << Click());
  Xdotool(ToPicture({100, 100}) << Press(1) << ToPicture({300, 100}) << Release(1));
  const QColor white(255, 255, 255);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(200, 100)) == white; })) << "no white stroke";
  Xdotool(Keys("Tab", 4) << Keys("Return"));
  EXPECT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(200, 100)) == Qt::black; }))
      << "the picture was not cleared";
}

// Another program taking the keyboard focus in the middle of a drag takes
// nothing of the mouse: the X server goes on sending it to the window until
// the release. So the drag goes on drawing outside the picture, its release
// out there ends it, and moving over the picture afterwards draws nothing.
TEST_F(Sketchpad, AFocusTakenDuringADragLeavesTheDragItsRelease) {
  OtherProgram other(g_server->Display());
  ASSERT_TRUE(other.Ok());
  // A white pen 6 wide, then the freehand pen.
  Xdotool(WhitePenSixWide());
  Xdotool(To({206, 51}) << Click());
  Xdotool(ToPicture({100, 100}) << Press(1) << ToPicture({300, 100}));
  other.TakeFocus();
  // Qt makes the window inactive a tenth of a second after the focus left,
  // unless it comes back by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // On to (-96, 376) of the picture, over the window's background.
  Xdotool(To({200, 400}) << Release(1) << ToPicture({300, 300}) << ToPicture({400, 350}));

  const QColor white(255, 255, 255);
  // Halfway from (300, 100) to (-96, 376).
  const QPoint outward(102, 238);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + outward) == white; }))
      << "the drag stopped drawing when the focus went";
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(200, 100)), white);
  // Where the moves after the release went.
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(350, 325)), Qt::black);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(300, 200)), Qt::black);
}

// A left release lost while the window was unmapped (the X server ends the
// window's grab as it goes): the next left press goes where it lands, even
// with the pointer not moved since, and its release with it. Here it lands
// on the ellipse tool, the window having been moved under the pointer, and
// the tool is taken. The drag the lost release left on goes on with it: the
// pointer over the picture draws an ellipse from the first press.
TEST_F(Sketchpad, ALeftPressAfterAReleaseLostWhileUnmappedGoesWhereItLands) {
  Xdotool(WhitePenSixWide());
  const QPoint press = kPicture + QPoint(300, 240);
  const QPoint elipsa(150 + 59, 112 + 15);
  const QPoint moved = kClientArea.topLeft() + press - elipsa;
  Xdotool(To(press) << Press(1) << Unmap() << Release(1) << MoveWindow(moved) << Map());
  ASSERT_TRUE(WaitUntil([&] { return x_->Geometry(window_).topLeft() == moved; })) << "the window did not move";
  Xdotool(Click());
  Xdotool(MoveWindow(kClientArea.topLeft()));
  ASSERT_TRUE(WaitUntil([&] { return x_->Geometry(window_) == kClientArea; })) << "the window did not move back";
  Xdotool(ToPicture({100, 100}));

  // The ellipse in the box from (100, 100) to (300, 240), its 6-pixel
  // outline centred on the box's edge.
  const QColor white(255, 255, 255);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(99, 170)) == white; }))
      << "no ellipse from the first press";
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(200, 99)), white);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(200, 170)), Qt::black);
}

// The second press of a double click comes as Qt's double click, which
// starts a drag afresh from its own point.
TEST_F(Sketchpad, TheSecondPressOfADoubleClickStartsADragAfresh) {
  Xdotool(WhitePenSixWide());
  Xdotool(To({207, 91}) << Click());
  // Both presses within Qt's double-click time and distance.
  Xdotool(ToPicture({100, 100}) << Click() << ToPicture({103, 103}) << Press(1) << ToPicture({300, 250}) << Release(1));
  // The box from (103, 103) to (300, 250): its left edge's pen covers x 100
  // to 105.
  const QColor white(255, 255, 255);
  ASSERT_TRUE(WaitUntil([&] { return Shot().pixelColor(kPicture + QPoint(104, 175)) == white; }))
      << "no rectangle from the second press";
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(99, 175)), Qt::black);
  EXPECT_EQ(shot.pixelColor(kPicture + QPoint(200, 101)), white);
}

// The program reads no command line: options the toolkit would take (a
// mirrored layout, another title) change nothing. The window is found by its
// own title (on start) and its pen colour list keeps its scroll bar on the
// right, the rows' background at its left edge.
class SketchpadWithArguments : public Sketchpad {
 protected:
  SketchpadWithArguments() { arguments_ = {"-reverse", "-qwindowtitle", "Hello", "-geometry", "300x200+0+0"}; }
};

TEST_F(SketchpadWithArguments, IgnoresThem) {
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixelColor(8 + 2, 32 + 100), QColor(191, 223, 255));
  EXPECT_EQ(shot.pixelColor(8 + 100, 32 + 180), QColor(191, 223, 255));
}

// Closing the window, as the user does through the window manager, ends the
// program with status 0 (checked for every test as it ends).
TEST_F(Sketchpad, EndsWithStatusZeroWhenTheWindowIsClosed) {
  Close();
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
  EXPECT_FALSE(x_->Exists(window_));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  g_program = OptionValue(argc, argv, "--program");
  if (g_program.isEmpty()) {
    std::cerr << "usage: e2e_test --program <path of sketchpad>\n";
    return 2;
  }
  return WithXServer({"Xvfb", "xdotool"}, [&](XServer& server) {
    g_server = &server;
    // xdotool reaches the server through DISPLAY.
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
  });
}
