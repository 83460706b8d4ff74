/*
 * Fills in the environment that QApplication reads while it is constructed, then builds it.
 */
#include "test_application.h"

#include <unistd.h>
#include <cstdlib>

TestApplication::TestApplication(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    std::string pattern = "/tmp/sketchpad-test-XXXXXX";
    if (mkdtemp(pattern.data())) {  // 0700, as Qt demands
      runtimeDir_ = pattern;
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir_));
    }
  }
  app_ = std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

TestApplication::~TestApplication() {
  // The application goes first, while its runtime directory still exists; rmdir then removes the
  // directory only if it is empty.
  app_.reset();
  if (!runtimeDir_.empty()) rmdir(runtimeDir_.c_str());
}
