// The wide ellipse's max-plus and min-plus passes over rows of int32: the
// union of a pen dot moved along a path, a whole column of rows at a time.
// Three versions that give the same values: scalar (the reference), SSE2
// (baseline x86-64) and AVX2 (picked at run time, see instruction_set.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/instruction_set.h"
#include "graphics/work_counter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace graphics::raster {

// dst[j] = max(dst[j], src[j] + add) (kMax) or the min counterpart, j < n.
// Values stay far from the int32 limits: columns within the bitmap's reach
// and "no path" markers of +-2^29.
template <bool kMax>
void ShiftedScalar(std::int32_t* dst, const std::int32_t* src, i64 n, std::int32_t add) {
  for (i64 j = 0; j < n; ++j) dst[j] = kMax ? std::max(dst[j], src[j] + add) : std::min(dst[j], src[j] + add);
}

template <bool kMax>
void ShiftedSse(std::int32_t* dst, const std::int32_t* src, i64 n, std::int32_t add) {
  work::Steps(std::uint64_t(n));
  i64 j = 0;
#if defined(__SSE2__)
  // SSE2 has no 32-bit min / max: select through a comparison mask.
  const __m128i va = _mm_set1_epi32(add);
  for (; j + 4 <= n; j += 4) {
    const __m128i v = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)), va);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + j));
    const __m128i take = kMax ? _mm_cmpgt_epi32(v, d) : _mm_cmplt_epi32(v, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j),
                     _mm_or_si128(_mm_and_si128(take, v), _mm_andnot_si128(take, d)));
  }
#endif
  ShiftedScalar<kMax>(dst + j, src + j, n - j, add);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <bool kMax>
__attribute__((target("avx2"))) void ShiftedAvx2(std::int32_t* dst, const std::int32_t* src, i64 n, std::int32_t add) {
  work::Steps(std::uint64_t(n));
  i64 j = 0;
  const __m256i va = _mm256_set1_epi32(add);
  for (; j + 8 <= n; j += 8) {
    const __m256i v = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j)), va);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j), kMax ? _mm256_max_epi32(v, d) : _mm256_min_epi32(v, d));
  }
  for (; j < n; ++j) dst[j] = kMax ? std::max(dst[j], src[j] + add) : std::min(dst[j], src[j] + add);
}
#endif

}  // namespace graphics::raster
