// Filling a run of pixels with one value: the store's and the painter's
// innermost loop. Three versions that write the same pixels: a scalar one
// (the reference the vector ones are tested against), SSE2 (baseline
// x86-64) and AVX2 (picked at run time, see instruction_set.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/instruction_set.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace graphics::raster {

inline void FillPixelsScalar(Pixel* p, std::size_t n, Pixel v) {
  for (std::size_t i = 0; i < n; ++i) p[i] = v;
}

#if defined(__x86_64__) && defined(__GNUC__)
// 32-byte stores; n >= 8.
__attribute__((target("avx2"))) inline void FillPixelsAvx2(Pixel* p, std::size_t n, Pixel v) {
  const __m256i vv = _mm256_set1_epi32(static_cast<int>(v));
  Pixel* const end = p + n;
  // Unaligned head store, then aligned body, then an overlapping tail store.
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

// 16-byte stores where the run is long enough for them; any n.
inline void FillPixelsSse(Pixel* p, std::size_t n, Pixel v) {
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    Pixel* const end = p + n;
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
  FillPixelsScalar(p, n, v);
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
