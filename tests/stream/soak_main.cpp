// The soak run: a long stream of random user actions through the window,
// with resident memory read at the start and the end. Leaking anything per
// event (or per window) shows as growth proportional to the run's length;
// the caches Qt fills on first use are filled by the warm-up before the
// start figure is taken.
//
//   stream_soak [--actions N] [--window-every M] [--warmup W] [--seed S]
//               [--max-growth-kb K] [--max-heap-growth-kb H] [--check]
//
// N actions (1000000 by default) after W warm-up actions (5000), all on one
// window as the program has it, or a fresh window every M actions (M > 0;
// Qt itself keeps a few KiB for every list with a palette of its own that
// was ever shown, so many windows grow the heap by design of Qt, not ours).
// Both figures are taken with the window at its stored size, since its
// backing store (up to 4.7 MiB) follows the window's size. --check runs
// every check of checks.h, the models of the controls among them, on each
// action (slower), and on a fault prints the window's actions so far. Exit
// status 1 when
// resident memory grew by more than K KiB (4096), the heap in use by more
// than H KiB (1024; glibc only), or a check failed. A negative bound is
// none.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"

namespace {

// Bytes the allocator has handed out and not had back: unlike resident
// memory, not raised by fragmentation of the heap.
long HeapInUseKb() {
#if defined(__GLIBC__)
  return static_cast<long>(mallinfo2().uordblks / 1024);
#else
  return -1;
#endif
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  long actions = 1'000'000, windowEvery = 0, warmup = 5'000, maxGrowthKb = 4096, maxHeapGrowthKb = 1024;
  unsigned seed = 1;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](long& out) {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n";
        std::exit(2);
      }
      out = std::strtol(argv[++i], nullptr, 10);
    };
    long v = 0;
    if (arg == "--actions") {
      value(actions);
    } else if (arg == "--window-every") {
      value(windowEvery);
    } else if (arg == "--warmup") {
      value(warmup);
    } else if (arg == "--max-growth-kb") {
      value(maxGrowthKb);
    } else if (arg == "--max-heap-growth-kb") {
      value(maxHeapGrowthKb);
    } else if (arg == "--seed") {
      value(v);
      seed = static_cast<unsigned>(v);
    } else if (arg == "--check") {
      check = true;
    } else {
      std::cerr << "unknown argument " << arg << "\n";
      return 2;
    }
  }

  stream::Application app(argc, argv);
  std::mt19937 rng(seed);
  std::unique_ptr<stream::Driver> driver;
  std::unique_ptr<stream::Checker> checker;
  long sinceWindow = 0, windows = 0;
  // A fault prints the window's actions, but they are not kept: a long run's
  // record would be the largest growth the memory figures see. The generator
  // as it was when the window opened is kept instead and draws them again,
  // with the run's own resizes put back where they came.
  std::mt19937 windowRng = rng;
  std::vector<std::pair<long, stream::Action>> windowResizes;  // (random actions before it, the resize)
  auto windowActions = [&] {
    std::mt19937 again = windowRng;
    stream::Stream drawn;
    auto nextResize = windowResizes.begin();
    for (long k = 0; k <= sinceWindow; ++k) {
      for (; nextResize != windowResizes.end() && nextResize->first == k; ++nextResize)
        drawn.push_back(nextResize->second);
      if (k < sinceWindow) drawn.push_back(stream::RandomAction(again));
    }
    return drawn;
  };
  auto act = [&]() -> bool {
    if (!driver || (windowEvery > 0 && sinceWindow == windowEvery)) {
      checker.reset();
      driver.reset();
      windowRng = rng;
      windowResizes.clear();
      driver = std::make_unique<stream::Driver>();
      if (check) checker = std::make_unique<stream::Checker>(*driver);
      sinceWindow = 0;
      ++windows;
    }
    ++sinceWindow;
    const stream::Action a = stream::RandomAction(rng);
    if (!checker) {
      driver->Perform(a);
      return true;
    }
    const std::vector<std::string> faults = checker->Step(a);
    if (faults.empty()) return true;
    std::cerr << "fault at '" << stream::ToText(a) << "': " << faults.front() << "\n"
              << "the window's actions, ready to replay (stream_tool check):\n"
              << stream::ToText(windowActions());
    return false;
  };
  auto resize = [&](int width, int height) {
    const stream::Action a{.kind = stream::Kind::Resize, .x = width, .y = height};
    driver->Perform(a);
    windowResizes.emplace_back(sinceWindow, a);
  };

  for (long i = 0; i < warmup; ++i) {
    if (!act()) return 1;
    // The window at the largest size the random actions give it, so that
    // the backing store has had its largest size before the start figure.
    if (i == 0) resize(1200, 1000);
  }
  // At the window's stored size: its backing store follows its size.
  auto settle = [&] { resize(924, 534); };
  settle();
  const long startKb = ResidentKb(), startHeapKb = HeapInUseKb();
  const auto t0 = std::chrono::steady_clock::now();
  std::cout << "start: " << startKb << " KiB resident, " << startHeapKb << " KiB heap in use, after " << warmup
            << " warm-up actions" << std::endl;
  for (long i = 1; i <= actions; ++i) {
    if (!act()) return 1;
    if (i % 100'000 == 0)
      std::cout << "  " << i << " actions: " << ResidentKb() << " KiB resident, " << HeapInUseKb() << " KiB heap in use"
                << std::endl;
  }
  settle();
  const long endKb = ResidentKb(), endHeapKb = HeapInUseKb();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long growth = endKb - startKb, heapGrowth = endHeapKb - startHeapKb;
  std::cout << "end: " << endKb << " KiB resident, " << endHeapKb << " KiB heap in use, after " << actions
            << " actions in " << windows << " windows (" << seconds << " s)\n";
  auto verdict = [](const char* what, long grew, long bound) {
    std::cout << what << " growth: " << grew << " KiB";
    if (bound < 0) {
      std::cout << " (no bound)\n";
      return true;
    }
    std::cout << " (bound " << bound << " KiB)" << (grew > bound ? " EXCEEDED" : "") << "\n";
    return grew <= bound;
  };
  const bool residentOk = verdict("resident", growth, maxGrowthKb);
  const bool heapOk = HeapInUseKb() < 0 || verdict("heap", heapGrowth, maxHeapGrowthKb);
  return residentOk && heapOk ? 0 : 1;
}
