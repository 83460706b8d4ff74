// Any byte string is a stream of user actions (tests/stream/action.h). Each
// input runs on a fresh window from the program's initial state, with every
// check of tests/stream/checks.h and every model of the controls
// (tests/stream/models.h) after every action; a failed check aborts
// with the stream in text form, ready to become a fixture. Crashes,
// sanitizer reports, Qt's warnings (made fatal) and hangs are libFuzzer's to
// catch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"

namespace {

// Holds a value for the rest of the process and never destroys it.
template <typename T>
union Forever {
  template <typename... Args>
  explicit Forever(Args&&... args) : value(std::forward<Args>(args)...) {}
  ~Forever() {}
  T value;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A complaint of Qt's while input is delivered is a fault too (Qt reads
  // this once, at its first message).
  if (qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS")) qputenv("QT_FATAL_WARNINGS", "1");
  // One application object for the whole run, made before the first input.
  // It is never destroyed: libFuzzer ends the process with exit(), by which
  // time Qt's own globals made after it may be gone, and the application's
  // destructor would then touch freed memory.
  static Forever<stream::Application> app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const stream::Stream s = stream::Decode({data, size});
  stream::Driver driver;
  stream::Checker checker(driver);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::vector<std::string> faults = checker.Step(s[i]);
    if (faults.empty()) continue;
    std::fprintf(stderr, "\n*** action %zu (%s): %s\n*** the stream:\n%s", i + 1, stream::ToText(s[i]).c_str(),
                 faults.front().c_str(), stream::ToText(s).c_str());
    std::abort();
  }
  return 0;
}
