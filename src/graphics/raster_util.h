// Internal helpers of the rasterizer: wide integers, exact rounding
// divisions, the span type, and the fills with the choice of instruction set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "graphics/canvas.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace graphics::raster {

// Products of two coordinate differences need up to 66 bits.
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;
using i64 = std::int64_t;

// Division rounding toward -infinity / +infinity; d > 0.
template <typename T>
constexpr T FloorDiv(T n, T d) {
  const T q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
template <typename T>
constexpr T CeilDiv(T n, T d) {
  const T q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

// Columns lo..hi of one row, both included; empty when lo > hi. As made it
// is empty with its ends far out (beyond any coordinate plus any pen), so
// Widen() grows it from nothing.
struct Span {
  static constexpr i64 kFar = std::numeric_limits<i64>::max() / 4;
  i64 lo = kFar;
  i64 hi = -kFar;

  bool Empty() const { return lo > hi; }
  void Widen(i64 from, i64 to) {
    lo = std::min(lo, from);
    hi = std::max(hi, to);
  }
};

// A span on row y.
struct RowSpan {
  i64 y;
  Span x;
};

// The instruction set of the hot loops: AVX2 where the processor has it
// (picked at run time, so the build stays baseline x86-64), else the SSE2
// that every x86-64 processor has. Both paths give the same pixels; only the
// speed differs.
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

#if defined(__x86_64__) && defined(__GNUC__)
// 32-byte stores, for processors that have them (see UseAvx2).
__attribute__((target("avx2"))) inline void FillPixelsAvx2(Pixel* p, std::size_t n, Pixel v) {
  const __m256i vv = _mm256_set1_epi32(static_cast<int>(v));
  Pixel* const end = p + n;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), vv);
  Pixel* q = reinterpret_cast<Pixel*>((reinterpret_cast<std::uintptr_t>(p) + 32) & ~std::uintptr_t(31));
  for (; q + 16 <= end; q += 16) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(q), vv);
    _mm256_store_si256(reinterpret_cast<__m256i*>(q + 8), vv);
  }
  if (q + 8 <= end) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(q), vv);
    q += 8;
  }
  if (q < end) _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), vv);
}
#endif

// Fills n pixels with one value, 16 bytes at a time (baseline x86-64).
inline void FillPixelsSse(Pixel* p, std::size_t n, Pixel v) {
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    Pixel* const end = p + n;
    // Unaligned head store, then aligned body, then an overlapping tail store.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), vv);
    Pixel* q = reinterpret_cast<Pixel*>((reinterpret_cast<std::uintptr_t>(p) + 16) & ~std::uintptr_t(15));
    for (; q + 8 <= end; q += 8) {
      _mm_store_si128(reinterpret_cast<__m128i*>(q), vv);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 4), vv);
    }
    if (q + 4 <= end) {
      _mm_store_si128(reinterpret_cast<__m128i*>(q), vv);
      q += 4;
    }
    if (q < end) _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), vv);
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i) p[i] = v;
}

// Fills n pixels with one value. Written with vector stores because a plain
// loop is not vectorised at -O2 and runs several times slower than memset.
inline void FillPixels(Pixel* p, std::size_t n, Pixel v) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (n >= 16 && UseAvx2()) {
    FillPixelsAvx2(p, n, v);
    return;
  }
#endif
  FillPixelsSse(p, n, v);
}

}  // namespace graphics::raster
