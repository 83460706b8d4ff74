// The main of every Qt test program: the application object on the offscreen
// platform (unless another is asked for), with motion compression off as in
// the program, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a runtime directory Qt warns, and the tests run with warnings
  // fatal; give it a private one (mkdtemp makes it 0700, as Qt demands).
  std::string runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    std::string pattern = "/tmp/sketchpad-test-XXXXXX";
    if (mkdtemp(pattern.data())) {
      runtimeDir = pattern;
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir));
    }
  }
  int status = 0;
  {
    QApplication app(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  if (!runtimeDir.empty()) rmdir(runtimeDir.c_str());
  return status;
}
