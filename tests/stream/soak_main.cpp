// The soak run: a long stream of random user actions through the window,
// with resident memory read at the start and the end. Leaking anything per
// event (or per window) shows as growth proportional to the run's length;
// the caches Qt fills on first use are filled by the warm-up before the
// start figure is taken.
//
//   stream_soak [--actions N] [--window-every M] [--warmup W] [--seed S]
//               [--max-growth-kb K] [--check]
//
// N actions (1000000 by default) after W warm-up actions (5000), all on one
// window as the program has it, or a fresh window every M actions (M > 0;
// Qt itself keeps a few KiB for every list with a palette of its own that
// was ever shown, so many windows grow the heap by design of Qt, not ours). --check runs
// every check of checks.h on each action (slower). Exit status 1 when the
// growth exceeds K KiB (2048; a negative K sets no bound) or a check fails.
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
  long actions = 1'000'000, windowEvery = 0, warmup = 5'000, maxGrowthKb = 2048;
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
  auto act = [&]() -> bool {
    if (!driver || (windowEvery > 0 && sinceWindow == windowEvery)) {
      checker.reset();
      driver.reset();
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
    std::cerr << "fault at '" << stream::ToText(a) << "': " << faults.front() << "\n";
    return false;
  };

  for (long i = 0; i < warmup; ++i) {
    if (!act()) return 1;
    // The window at the largest size the random actions give it, so that
    // the backing store has had its largest size before the start figure.
    if (i == 0) driver->Perform({.kind = stream::Kind::Resize, .x = 1200, .y = 1000});
  }
  const long startKb = ResidentKb(), startHeapKb = HeapInUseKb();
  const auto t0 = std::chrono::steady_clock::now();
  std::cout << "start: " << startKb << " KiB resident, " << startHeapKb << " KiB heap in use, after " << warmup
            << " warm-up actions" << std::endl;
  for (long i = 1; i <= actions; ++i) {
    if (!act()) return 1;
    if (i % 100'000 == 0)
      std::cout << "  " << i << " actions: " << ResidentKb() << " KiB resident, " << HeapInUseKb()
                << " KiB heap in use" << std::endl;
  }
  const long endKb = ResidentKb(), endHeapKb = HeapInUseKb();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long growth = endKb - startKb;
  std::cout << "end: " << endKb << " KiB resident, " << endHeapKb << " KiB heap in use, after " << actions << " actions in " << windows
            << " windows (" << seconds << " s)\n"
            << "growth: " << growth << " KiB";
  if (maxGrowthKb < 0) {
    std::cout << " (no bound)\n";
    return 0;
  }
  std::cout << " (bound " << maxGrowthKb << " KiB)\n";
  return growth > maxGrowthKb ? 1 : 0;
}
