// Counts the work the drawing surface does, so that tests can show that no
// operation's cost grows with its coordinates: pixels written or copied, and
// steps (iterations of the loops that walk rows, path points or searches).
//
// Compiled in only where SKETCHPAD_COUNT_WORK is defined (the CMake option of
// the same name). Everywhere else every call below is an empty inline
// function, so the surface pays nothing for it.
//
// The tallies are process-wide and not synchronised: the surface is used from
// one thread at a time.
#pragma once

#include <cstdint>

namespace graphics::work {

struct Tally {
  std::uint64_t pixels = 0;
  std::uint64_t steps = 0;
  friend constexpr bool operator==(const Tally&, const Tally&) = default;
};

#if defined(SKETCHPAD_COUNT_WORK)

inline constexpr bool kCounting = true;

// Everything counted since the process started.
Tally& Total();

inline void Pixels(std::uint64_t n) { Total().pixels += n; }
inline void Steps(std::uint64_t n = 1) { Total().steps += n; }

// The largest tally of one operation (one call of a canvas drawing operation
// or of TBitmap::Assign) since the last ResetLargest(), each field on its
// own.
Tally Largest();
void ResetLargest();

// Marks the extent of one operation: what is counted while it lives is that
// operation's work. Nested scopes count toward the outermost one only.
class Operation {
 public:
  Operation();
  ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

 private:
  Tally start_;
  bool outermost_;
};

#else

inline constexpr bool kCounting = false;

inline void Pixels(std::uint64_t) {}
inline void Steps(std::uint64_t = 1) {}
inline Tally Largest() { return {}; }
inline void ResetLargest() {}

class Operation {
 public:
  // User-provided, so that an unused scope draws no warning.
  Operation() {}
  ~Operation() {}
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
};

#endif

}  // namespace graphics::work
