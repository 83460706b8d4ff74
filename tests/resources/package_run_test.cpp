// The Debian package as a user gets it: unpacked with dpkg-deb -x into a
// scratch root, its program started from there in a private Xvfb. The window
// must map with its title, its icon and the window class that the packaged
// desktop entry names, and the program must end with status 0, having printed
// nothing, when the window is closed as a window manager closes it.
//
//   package_run_test --package-dir <folder holding the .deb>
//
// Exits with 77 (reported as skipped) where there is no package yet, or
// Xvfb or dpkg-deb is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <set>

#include "x_session.h"

namespace {

XServer* g_server = nullptr;
QString g_package;

// The value of `key` in the desktop entry's main group, or empty.
QByteArray DesktopEntryValue(const QString& file, const QByteArray& key) {
  QFile entry(file);
  if (!entry.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : entry.readAll().split('\n'))
    if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
  return {};
}

TEST(ExtractedPackage, ShowsItsWindowAndEndsWithStatusZeroWhenClosed) {
  QTemporaryDir root;
  QTemporaryDir runtimeDir;
  ASSERT_TRUE(root.isValid() && runtimeDir.isValid());
  ASSERT_EQ(QProcess::execute("dpkg-deb", {"-x", g_package, root.path()}), 0)
      << "dpkg-deb -x " << g_package.toStdString();
  const QString program = root.filePath("usr/bin/sketchpad");
  ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

  XConnection x(g_server->Display());
  ASSERT_TRUE(x.Ok());
  QProcess sketchpad;
  StartProgram(sketchpad, *g_server, program, {}, runtimeDir.path(), SKETCHPAD_SOURCE_DIR "/tests/lsan.supp");
  ASSERT_TRUE(sketchpad.waitForStarted()) << sketchpad.errorString().toStdString();

  std::optional<XWindow> window;
  ASSERT_TRUE(WaitUntil([&] { return (window = x.FindViewable("Form1")).has_value(); }))
      << "no window titled Form1 is shown; the program said: " << sketchpad.readAllStandardError().toStdString();

  // The class ties the window to the packaged desktop entry, and so to its
  // menu entry and icon.
  const QByteArray startupClass =
      DesktopEntryValue(root.filePath("usr/share/applications/sketchpad.desktop"), "StartupWMClass");
  EXPECT_EQ(x.WmClass(*window), QStringList({"sketchpad", "sketchpad"}));
  EXPECT_EQ(x.WmClass(*window).value(1).toUtf8(), startupClass);
  EXPECT_EQ(x.IconSides(*window), (std::set<int>{16, 32, 48, 64, 128, 256}));

  ASSERT_TRUE(x.TakesDeleteRequests(*window));
  x.RequestClose(*window);
  ASSERT_TRUE(sketchpad.waitForFinished(10'000)) << "the program did not end when its window was closed";
  EXPECT_EQ(sketchpad.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sketchpad.exitCode(), 0);
  EXPECT_FALSE(x.Exists(*window));
  const QByteArray errors = sketchpad.readAllStandardError();
  EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QString folder = OptionValue(argc, argv, "--package-dir");
  if (folder.isEmpty()) {
    std::cerr << "usage: package_run_test --package-dir <folder holding the .deb>\n";
    return 2;
  }
  const QStringList debs = QDir(folder).entryList({"*.deb"}, QDir::Files);
  if (debs.isEmpty()) {
    std::cout << "SKIPPED: no package in " << folder.toStdString() << " (the debian_package test builds it)\n";
    return 77;
  }
  if (debs.size() > 1) {
    std::cerr << "more than one package in " << folder.toStdString() << "\n";
    return 1;
  }
  g_package = QDir(folder).filePath(debs.front());
  return WithXServer({"Xvfb", "dpkg-deb"}, [&](XServer& server) {
    g_server = &server;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
  });
}
