// Checks of the drawing surface's internal preconditions and invariants.
//
// SKETCHPAD_CHECK(condition) stops the process with the condition's text and
// place when the condition is false, in builds that define
// SKETCHPAD_ASSERTIONS (the CMake option of the same name, on in the
// sanitized and the fuzz builds). Everywhere else it compiles to nothing and
// the condition is not evaluated, so a check may cost time in proportion to
// what it checks.
#pragma once

#if defined(SKETCHPAD_ASSERTIONS)

#include <cstdio>
#include <cstdlib>

namespace graphics::detail {
[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}
}  // namespace graphics::detail

#define SKETCHPAD_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::graphics::detail::CheckFailed(#condition, __FILE__, __LINE__))

#else

// Still compiled (unevaluated), so a check cannot rot unnoticed.
#define SKETCHPAD_CHECK(condition) static_cast<void>(sizeof(!(condition)))

#endif
