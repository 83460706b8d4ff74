// Internal helpers of the rasterizer: wide integers, exact rounding divisions
// and the span painter every primitive writes through.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/canvas.h"
#include "graphics/work_counter.h"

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

#if defined(__x86_64__) && defined(__GNUC__)
// 32-byte stores where the processor has them (picked at run time, so the
// build stays baseline x86-64).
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

inline bool HasWideStores() {
#if defined(__x86_64__) && defined(__GNUC__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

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
  if (n >= 16 && HasWideStores()) {
    FillPixelsAvx2(p, n, v);
    return;
  }
#endif
  FillPixelsSse(p, n, v);
}

// Paints clipped horizontal spans on a raster and keeps the bounding box of
// everything it painted, which is what an operation reports as changed.
class SpanPainter {
 public:
  SpanPainter(Pixel* bits, int width, int height) : bits_(bits), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Columns x0..x1 inclusive of row y (any values; clipped here).
  void Span(i64 y, i64 x0, i64 x1, Pixel color) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return;
    const int iy = static_cast<int>(y), ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
    work::Pixels(std::uint64_t(ix1 - ix0 + 1));
    FillPixels(bits_ + std::size_t(iy) * std::size_t(width_) + ix0, std::size_t(ix1 - ix0 + 1), color);
    Note(ix0, iy, ix1, iy);
  }

  // One pixel already known to be on the raster.
  void Plot(int x, int y, Pixel color) {
    work::Steps();
    work::Pixels(1);
    bits_[std::size_t(y) * std::size_t(width_) + x] = color;
  }
  Pixel* Row(int y) { return bits_ + std::size_t(y) * std::size_t(width_); }

  // Widens the changed box by the inclusive box x0..x1 x y0..y1 (on the raster).
  void Note(int x0, int y0, int x1, int y1) {
    minX_ = std::min(minX_, x0);
    minY_ = std::min(minY_, y0);
    maxX_ = std::max(maxX_, x1);
    maxY_ = std::max(maxY_, y1);
  }

  TRect Changed() const {
    if (minX_ > maxX_ || minY_ > maxY_) return {};
    return {minX_, minY_, maxX_ + 1, maxY_ + 1};
  }

 private:
  Pixel* bits_;
  int width_;
  int height_;
  int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -1, maxY_ = -1;
};

}  // namespace graphics::raster
