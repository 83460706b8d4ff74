// The instruction set of the hot loops: AVX2 where the processor has it
// (picked at run time, so the build stays baseline x86-64), else the SSE2
// that every x86-64 processor has. Both paths give the same results; only the
// speed differs.
#pragma once

namespace graphics::raster {

namespace detail {
inline bool& Avx2Flag() {
#if defined(__x86_64__) && defined(__GNUC__)
  static bool on = __builtin_cpu_supports("avx2");
#else
  static bool on = false;
#endif
  return on;
}
}  // namespace detail

inline bool UseAvx2() { return detail::Avx2Flag(); }
// From now on the baseline paths are taken even where AVX2 is available. For
// tests, which run once each way; the program never calls it.
inline void UseBaselineOnly() { detail::Avx2Flag() = false; }

}  // namespace graphics::raster
