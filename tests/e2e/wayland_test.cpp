// The real program as a Wayland client. A private Xvfb shows Debian's weston
// compositor (its X11 backend, the pixman renderer) as one X window; the
// program runs inside it through Qt's Wayland plugin, the compositor placing
// its window and Qt drawing the window's frame. Input is XTest (xdotool) on
// weston's X window, which weston passes on to the program; the picture is
// read back from the X screen, so what is checked is what the compositor
// shows. With a pen colour and the freehand tool picked, a drag must leave a
// stroke in that colour; a click on the frame's close button must then end
// the program with status 0, having printed nothing.
//
// Weston draws its pointer wherever it is, also once the X pointer has left
// its window, and moves it by the X pointer's motion from where the X pointer
// last entered its window: started under the X pointer, it starts out of
// step. So once weston has drawn its desktop, the X pointer enters weston's
// window anew at the output's bottom-right corner, where the pointer's image
// hides nothing that is read; it goes back there before each reading, and
// the first click waits until weston shows the pointer over the window.
//
//   wayland_test --program <path of sketchpad>
//
// Exits with 77 (reported as skipped) where Xvfb, xdotool, weston or Qt's
// Wayland plugin is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>

#include "x_session.h"

namespace {

XServer* g_server = nullptr;
QString g_program;

// The compositor's output, as weston's X window shows it from the screen's
// top-left corner: room for the window wherever weston places it.
constexpr QSize kOutput(1100, 900);
// The desktop's colour under the windows: not dark, so that the darkest
// marks above the window are those of its frame.
const QColor kDesktop(0x80, 0x90, 0xa0);
const char kSocket[] = "sketchpad-test";

// Where the picture stands in the window's client area, its size, and the
// colours round it.
const QPoint kPicture(296, 24);
const QSize kPictureSize(608, 496);
const QColor kWindowColour(241, 205, 221);
const QPoint kBareSpots[] = {{200, 400}, {280, 300}, {920, 10}, {600, 527}};
// The freehand tool's button; the pen colour list, the column of its
// swatches and the column where a row is clicked; and the height of the list's
// sixth row (clPurple) in Purisa.
const QPoint kPeroButton(206, 51);
const QRect kPenList(8, 32, 129, 186);
const int kSwatchColumn = 8 + 12;
const int kPenRowColumn = 8 + 60;
const int kSixthRowInPurisa = 32 + 138;
// A bare spot of the client area with bare room round it, where the
// pointer's image shows that weston has its pointer over the window.
const QPoint kHoverSpot(200, 400);
const QRect kHoverBox(kHoverSpot - QPoint(2, 2), QSize(8, 8));

// Where the pointer waits: the output's last pixel. Of a pointer image there
// only what lies left of and above its hot spot shows, and the hot spot (an
// arrow's tip) lies near the image's top-left: the image stays inside this
// corner. A window is placed inside the output, and nothing read lies this
// close to its bottom-right corner.
const QPoint kParking(kOutput.width() - 1, kOutput.height() - 1);
const QRect kParkingCorner(kParking - QPoint(15, 15), kParking);

// The height nearest `y` at which the pen list, its top-left at
// `list.topLeft()` in `shot`, shows a swatch's own colour (not its black
// outline, not white, not the list's background): the middle of one row,
// whatever height the face in force gives the rows.
std::optional<int> SwatchHeightNear(const QImage& shot, const QRect& list, int y) {
  const QColor background(191, 223, 255);
  for (int d = 0; d < list.height(); ++d) {
    for (const int at : {y - d, y + d}) {
      if (at <= list.top() || at >= list.bottom()) continue;
      const QColor c = shot.pixelColor(list.left() + kSwatchColumn - kPenList.left(), at);
      if (c != Qt::black && c != Qt::white && c != background) return at;
    }
  }
  return std::nullopt;
}

// Whether every pixel of `area` in `shot` has `colour`.
bool AllOf(const QImage& shot, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.pixel(x, y) != colour.rgb()) return false;
  return true;
}

// Whether weston's desktop is drawn, wherever its pointer is: spots farther
// apart than a pointer image is large show its colour, all but one at most.
bool DesktopDrawn(const QImage& shot) {
  const int w = shot.width() - 1, h = shot.height() - 1;
  const QPoint spots[] = {{1, 1}, {w - 1, 1}, {w / 2, h / 2}, {1, h - 1}, {w - 1, h - 1}};
  const auto shown =
      std::count_if(std::begin(spots), std::end(spots), [&](QPoint p) { return shot.pixel(p) == kDesktop.rgb(); });
  return shown >= std::ssize(spots) - 1;
}

// Whether the desktop is drawn with nothing on it, but for the corner where
// the pointer waits.
bool BareDesktop(const QImage& shot) {
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != kDesktop.rgb() && !kParkingCorner.contains(x, y)) return false;
  return true;
}

// The client area's top-left corner in `shot`: where the picture's black
// rectangle stands, the window's colour left of and above it.
std::optional<QPoint> FindClientArea(const QImage& shot) {
  const QRgb black = qRgb(0, 0, 0);
  const QRgb window = kWindowColour.rgb();
  for (int y = 1; y + kPictureSize.height() <= shot.height(); ++y) {
    for (int x = 1; x + kPictureSize.width() < shot.width(); ++x) {
      if (shot.pixel(x, y) == black && shot.pixel(x - 1, y) == window && shot.pixel(x, y - 1) == window &&
          shot.pixel(x + kPictureSize.width() - 1, y) == black && shot.pixel(x + kPictureSize.width(), y) == window &&
          shot.pixel(x, y + kPictureSize.height() - 1) == black)
        return QPoint(x, y) - kPicture;
    }
  }
  return std::nullopt;
}

// The middle of the frame's close button: the rightmost dark mark in the
// title bar above the client area's right half (Qt's frame, like most, puts
// the close button last).
std::optional<QPoint> FindCloseButton(const QImage& shot, const QRect& client) {
  const int top = std::max(0, client.top() - 40);
  auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 100; };
  auto darkColumn = [&](int x) {
    for (int y = top; y < client.top(); ++y)
      if (dark(x, y)) return true;
    return false;
  };
  int right = std::min(shot.width() - 1, client.right() + 10);
  while (right > client.center().x() && !darkColumn(right)) --right;
  if (right <= client.center().x()) return std::nullopt;
  int left = right;
  while (darkColumn(left - 1)) --left;
  int upper = client.top();
  int lower = top;
  for (int x = left; x <= right; ++x) {
    for (int y = top; y < client.top(); ++y) {
      if (!dark(x, y)) continue;
      upper = std::min(upper, y);
      lower = std::max(lower, y);
    }
  }
  return QPoint((left + right) / 2, (upper + lower) / 2);
}

// Weston on the X server, its socket in `runtimeDir`, with a plain desktop:
// no panel, no screen lock, no blanking.
class Weston {
 public:
  Weston(const XServer& server, const QString& runtimeDir) {
    const QString config = QDir(runtimeDir).filePath("weston.ini");
    QFile ini(config);
    if (!ini.open(QIODevice::WriteOnly)) return;
    ini.write(QString("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\nbackground-color=0xff%1\n")
                  .arg(kDesktop.rgb() & 0xFFFFFFu, 6, 16, QChar('0'))
                  .toUtf8());
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", server.Display());
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    // What weston says goes to a file, read when it fails.
    log_ = QDir(runtimeDir).filePath("weston.log");
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.setStandardOutputFile(log_);
    StartProgram(weston_, env, "weston",
                 {"--backend=x11-backend.so", "--use-pixman", QString("--width=%1").arg(kOutput.width()),
                  QString("--height=%1").arg(kOutput.height()), QString("--socket=") + kSocket, "--config=" + config});
    socket_ = QDir(runtimeDir).filePath(kSocket);
    weston_.waitForStarted();
  }
  ~Weston() {
    weston_.terminate();
    if (!weston_.waitForFinished(5'000)) weston_.kill();
    weston_.waitForFinished();
  }
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Whether weston runs and takes clients. (Without an event loop, QProcess
  // learns of its end only while waiting for it.)
  bool Listening() {
    weston_.waitForFinished(0);
    return weston_.state() == QProcess::Running && QFileInfo::exists(socket_);
  }
  // What weston has said so far.
  QByteArray Log() const {
    QFile file(log_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no log)");
  }

 private:
  QProcess weston_;
  QString socket_;
  QString log_;
};

// Keeps the last screenshot of weston's output, and saves it beside the test
// when the test fails.
class Wayland : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    const QString file = QCoreApplication::applicationDirPath() + "/wayland-last.png";
    shot_.save(file);
    std::cout << "[ SAVED    ] the last screenshot of weston's output: " << file.toStdString() << "\n";
  }

  QImage shot_;
};

TEST_F(Wayland, DrawsInThePickedColourAndEndsWhenItsFrameIsClosed) {
  QTemporaryDir runtimeDir;  // private (0700), as Wayland and Qt want it
  ASSERT_TRUE(runtimeDir.isValid());
  XConnection x(g_server->Display());
  ASSERT_TRUE(x.Ok());
  Weston weston(*g_server, runtimeDir.path());
  ASSERT_TRUE(WaitUntil([&] { return weston.Listening(); })) << "weston did not start:\n" << weston.Log().toStdString();
  std::optional<XWindow> output;
  ASSERT_TRUE(WaitUntil([&] { return (output = x.FindViewableOfClass("Weston Compositor")).has_value(); }))
      << "weston shows no output window:\n"
      << weston.Log().toStdString();
  const QRect screen = x.Geometry(*output);
  ASSERT_EQ(screen.size(), kOutput);
  auto grab = [&]() -> const QImage& { return shot_ = x.Grab(screen); };
  auto xdotool = [](const QStringList& words) { return QProcess::execute("xdotool", words); };
  auto onOutput = [&](QPoint p) {
    const QPoint s = screen.topLeft() + p;
    return QStringList{"mousemove", QString::number(s.x()), QString::number(s.y())};
  };
  // The desktop is drawn by a client of weston's own, once it has started.
  ASSERT_TRUE(WaitUntil([&] { return DesktopDrawn(grab()); })) << "weston's desktop is not drawn";
  // Off weston's window and back in: entering puts weston's pointer where the
  // X pointer is.
  const QStringList park = onOutput(kParking);
  const QPoint outside = screen.bottomRight() + QPoint(1, 1);
  ASSERT_EQ(xdotool(QStringList{"mousemove", QString::number(outside.x()), QString::number(outside.y())} + park), 0);
  ASSERT_TRUE(WaitUntil([&] { return BareDesktop(grab()); })) << "weston's pointer did not go to the corner";

  QProcessEnvironment env = SessionEnvironment(runtimeDir.path(), SKETCHPAD_SOURCE_DIR "/tests/e2e/lsan.supp");
  env.insert("QT_QPA_PLATFORM", "wayland");
  env.insert("WAYLAND_DISPLAY", kSocket);
  QProcess sketchpad;
  StartProgram(sketchpad, env, g_program, {});
  ASSERT_TRUE(sketchpad.waitForStarted()) << sketchpad.errorString().toStdString();

  // Placed by the compositor: found by its picture, wherever that is.
  std::optional<QPoint> origin;
  ASSERT_TRUE(WaitUntil([&] { return (origin = FindClientArea(grab())).has_value(); }, std::chrono::seconds(20)))
      << "no window with the black picture is shown; the program said: "
      << sketchpad.readAllStandardError().toStdString();
  const QRect client(*origin, QSize(924, 534));
  ASSERT_TRUE(QRect(QPoint(0, 0), kOutput).contains(client));
  for (const QPoint p : kBareSpots) ASSERT_EQ(shot_.pixelColor(client.topLeft() + p), kWindowColour);
  ASSERT_TRUE(AllOf(shot_, kHoverBox.translated(client.topLeft()), kWindowColour)) << "the hover spot is not bare";
  // The pen colour is the one the list shows on the row picked.
  const std::optional<int> rowY =
      SwatchHeightNear(shot_, kPenList.translated(client.topLeft()), client.top() + kSixthRowInPurisa);
  ASSERT_TRUE(rowY.has_value()) << "no colour swatch in the pen list";
  const QColor picked = shot_.pixelColor(client.left() + kSwatchColumn, *rowY);
  const QPoint penRow(kPenRowColumn, *rowY - client.top());

  auto at = [&](QPoint p) { return onOutput(client.topLeft() + p); };
  // The pointer over the window before the first click, and weston showing it
  // there: the click then goes where the pointer is seen.
  ASSERT_EQ(xdotool(at(kHoverSpot)), 0);
  ASSERT_TRUE(WaitUntil([&] { return !AllOf(grab(), kHoverBox.translated(client.topLeft()), kWindowColour); }))
      << "weston never shows its pointer over the window";

  const QStringList click{"click", "1"}, press{"mousedown", "1"}, release{"mouseup", "1"};
  ASSERT_EQ(xdotool(at(kPeroButton) + click), 0);
  ASSERT_EQ(xdotool(at(penRow) + click), 0);
  // A corner: right along row 100, then down column 300; then the pointer
  // waits in its corner again, off the picture.
  const QPoint from(100, 100), corner(300, 100), to(300, 300);
  ASSERT_EQ(xdotool(at(kPicture + from) + press + at(kPicture + corner) + at(kPicture + to) + release + park), 0);

  // A 1-pixel freehand segment covers its start and not its end.
  auto onStroke = [&](QPoint p) {
    return (p.y() == from.y() && p.x() >= from.x() && p.x() < corner.x()) ||
           (p.x() == corner.x() && p.y() >= corner.y() && p.y() < to.y());
  };
  const QPoint picture = client.topLeft() + kPicture;
  auto wrongPixels = [&](const QImage& shot, int report) {
    int wrong = 0;
    for (int y = 0; y < kPictureSize.height(); ++y) {
      for (int x0 = 0; x0 < kPictureSize.width(); ++x0) {
        const QColor want = onStroke({x0, y}) ? picked : QColor(Qt::black);
        const QColor got = shot.pixelColor(picture + QPoint(x0, y));
        if (got != want && ++wrong <= report)
          ADD_FAILURE() << "picture " << x0 << "," << y << ": " << got.name().toStdString() << ", want "
                        << want.name().toStdString();
      }
    }
    return wrong;
  };
  // Drawn as the program gets the motion: done when the picture is right.
  if (!WaitUntil([&] { return wrongPixels(grab(), 0) == 0; }))
    FAIL() << wrongPixels(shot_, 5) << " pixels of the picture off the stroke, or missing from it";

  const std::optional<QPoint> close = FindCloseButton(shot_, client);
  ASSERT_TRUE(close.has_value()) << "no close button on the frame";
  // As before the first click: the pointer over the button, and weston showing
  // it there, before the click.
  const QImage before = shot_;
  const QRect closeBox(*close - QPoint(2, 2), QSize(16, 16));
  ASSERT_EQ(xdotool(onOutput(*close)), 0);
  ASSERT_TRUE(WaitUntil([&] { return grab().copy(closeBox) != before.copy(closeBox); }))
      << "weston never shows its pointer over the close button";
  ASSERT_EQ(xdotool(click), 0);
  if (!sketchpad.waitForFinished(10'000)) {
    grab();
    FAIL() << "the program did not end when its frame's close button was clicked";
  }
  EXPECT_EQ(sketchpad.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sketchpad.exitCode(), 0);
  const QByteArray errors = sketchpad.readAllStandardError();
  EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return !FindClientArea(grab()).has_value(); })) << "the window is still shown";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  g_program = OptionValue(argc, argv, "--program");
  if (g_program.isEmpty()) {
    std::cerr << "usage: wayland_test --program <path of sketchpad>\n";
    return 2;
  }
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
  if (!QFileInfo::exists(plugin)) {
    std::cout << "SKIPPED: Qt's Wayland plugin is not installed (" << plugin.toStdString()
              << "; scripts/test.sh installs qt6-wayland)\n";
    return 77;
  }
  return WithXServer({"Xvfb", "xdotool", "weston"}, [&](XServer& server) {
    g_server = &server;
    // xdotool reaches the server through DISPLAY.
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
  });
}
