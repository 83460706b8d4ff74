// Internal helpers of the rasterizer: wide integers, exact rounding divisions
// and the span painter every primitive writes through.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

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
// everything it painted, which is what an operation reports as changed. Given
// the bitmap's per-row changed columns (see TBitmap), it widens those for
// each span it paints; boxes its callers note are only gathered into one
// (Coarse()), which the bitmap applies to those rows when it needs them.
//
// It may also carry a restore the raster still owes (see TBitmap's deferred
// restore): per row, columns to copy from another raster of the same size.
// Rows are paid top to bottom: nothing is painted on a row before the rows
// down to it are restored, so whatever an operation paints lands on the
// restored pixels. A shape that knows which columns of a row it will paint
// over pays that row with RestoreRow, leaving them out; any paint on a row
// not paid yet pays it (and those above) whole. A paid row's owed columns
// are cleared.
class SpanPainter {
 public:
  SpanPainter(Pixel* bits, int width, int height, RowExtent* changedRows = nullptr)
      : bits_(bits), width_(width), height_(height), changedRows_(changedRows) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Takes on the copy, from `from` (a raster of the same width and height),
  // of the columns `owed` gives for each row of `rows` (on the raster; owed
  // rows lie within it).
  void Owe(const Pixel* from, RowExtent* owed, const TRect& rows) {
    if (rows.IsEmpty()) return;
    from_ = from;
    owedRows_ = owed;
    owedEnd_ = rows.Bottom;
    restoreNext_ = rows.Top;
  }
  bool Owes() const { return restoreNext_ != kNothingOwed; }

  // Pays row y, except columns keep0..keep1 (any values), which the caller
  // promises to paint in this operation; rows above it still owed are paid
  // whole. Nothing when row y is paid already.
  void RestoreRow(i64 y, i64 keep0, i64 keep1) {
    if (y < restoreNext_) return;
    if (y > restoreNext_) RestoreThrough(y - 1);
    if (y >= owedEnd_) return;  // all paid by now
    RowExtent& e = owedRows_[y];
    if (e.lo <= e.hi) {
      if (keep0 > keep1 || keep1 < e.lo || keep0 > e.hi) {
        CopyRow(y, e.lo, e.hi);
      } else {
        CopyRow(y, e.lo, std::min<i64>(e.hi, keep0 - 1));
        CopyRow(y, std::max<i64>(e.lo, keep1 + 1), e.hi);
      }
      e = {};
    }
    restoreNext_ = y + 1 >= owedEnd_ ? kNothingOwed : y + 1;
  }
  // Pays rows down to y whole.
  void RestoreThrough(i64 y) {
    if (y < restoreNext_) return;
    const i64 last = std::min<i64>(y, owedEnd_ - 1);
    for (i64 row = restoreNext_; row <= last; ++row) {
      RowExtent& e = owedRows_[row];
      if (e.lo <= e.hi) CopyRow(row, e.lo, e.hi);
      e = {};
    }
    restoreNext_ = last + 1 >= owedEnd_ ? kNothingOwed : last + 1;
  }
  void RestoreRest() { RestoreThrough(owedEnd_ - 1); }

  // Takes on the raster's brush runs (see TBitmap): the entries stamped
  // `oldStamp` (0: none) hold `oldColor`; the runs this operation's Brush
  // calls leave are stamped `newStamp`.
  void Solid(SolidRow* rows, std::uint64_t oldStamp, Pixel oldColor, std::uint64_t newStamp) {
    solid_ = rows;
    oldStamp_ = oldStamp;
    oldColor_ = oldColor;
    newStamp_ = newStamp;
  }
  bool SolidRecorded() const { return solidRecorded_; }
  std::uint64_t SolidStamp() const { return newStamp_; }
  Pixel SolidColor() const { return newColor_; }

  // Columns x0..x1 inclusive of row y (any values; clipped here).
  void Span(i64 y, i64 x0, i64 x1, Pixel color) {
    int iy, ix0, ix1;
    if (!Clip(y, x0, x1, iy, ix0, ix1)) return;
    Fill(iy, ix0, ix1, color);
    NoteRow(ix0, iy, ix1);
    Trim(iy, ix0, ix1);
  }

  // The same for a shape's brush, at most once per row in an operation, where
  // nothing else of the operation paints: pixels of the previous brush run
  // of this row that hold `color` already are left as they are, and the
  // span becomes the row's brush run.
  void Brush(i64 y, i64 x0, i64 x1, Pixel color) {
    int iy, ix0, ix1;
    if (!Clip(y, x0, x1, iy, ix0, ix1)) return;
    SolidRow* s = solid_ != nullptr ? &solid_[iy] : nullptr;
    if (s != nullptr && oldStamp_ != 0 && s->stamp == oldStamp_ && oldColor_ == color && s->lo <= ix1 &&
        s->hi >= ix0 && s->lo <= s->hi) {
      if (ix0 < s->lo) Fill(iy, ix0, s->lo - 1, color);
      if (ix1 > s->hi) Fill(iy, s->hi + 1, ix1, color);
    } else {
      Fill(iy, ix0, ix1, color);
    }
    if (s != nullptr) {
      *s = {ix0, ix1, newStamp_};
      solidRecorded_ = true;
      newColor_ = color;
    }
    NoteRow(ix0, iy, ix1);
  }

  // Makes rows down to `last` ready for Plot and Rows: paid, if owed.
  void Ready(int last) {
    if (last >= restoreNext_) [[unlikely]] RestoreThrough(last);
  }
  // One pixel already known to be on the raster, on a row made ready. The
  // caller notes it.
  void Plot(int x, int y, Pixel color) {
    work::Steps();
    work::Pixels(1);
    bits_[std::size_t(y) * std::size_t(width_) + x] = color;
  }
  // Row y's pixels, for a caller that paints rows y..last (on the raster)
  // directly and notes what it paints.
  Pixel* Rows(int y, int last) {
    Ready(last);
    return bits_ + std::size_t(y) * std::size_t(width_);
  }

  // Widens the changed box, and the coarse box, by the inclusive box
  // x0..x1 x y0..y1 (on the raster).
  void Note(int x0, int y0, int x1, int y1) {
    minX_ = std::min(minX_, x0);
    minY_ = std::min(minY_, y0);
    maxX_ = std::max(maxX_, x1);
    maxY_ = std::max(maxY_, y1);
    coarse_ = Union(coarse_, {x0, y0, x1 + 1, y1 + 1});
    if (solid_ != nullptr)
      for (int y = y0; y <= y1; ++y) Trim(y, x0, x1);
  }
  // Widens the changed box, and row y's changed columns, by columns x0..x1
  // of row y (on the raster).
  void NoteRow(int x0, int y, int x1) {
    minX_ = std::min(minX_, x0);
    minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x1);
    maxY_ = std::max(maxY_, y);
    if (changedRows_ != nullptr) {
      RowExtent& e = changedRows_[y];
      e.lo = std::min(e.lo, x0);
      e.hi = std::max(e.hi, x1);
    }
  }

  TRect Changed() const {
    if (minX_ > maxX_ || minY_ > maxY_) return {};
    return {minX_, minY_, maxX_ + 1, maxY_ + 1};
  }
  // The union of the boxes noted with Note (not kept row by row).
  TRect Coarse() const { return coarse_; }

 private:
  static constexpr i64 kNothingOwed = std::numeric_limits<i64>::max();

  void CopyRow(i64 y, i64 x0, i64 x1) {  // columns x0..x1 inclusive
    if (x0 > x1) return;
    const std::size_t off = std::size_t(y) * std::size_t(width_) + std::size_t(x0);
    work::Pixels(std::uint64_t(x1 - x0 + 1));
    std::memcpy(bits_ + off, from_ + off, std::size_t(x1 - x0 + 1) * sizeof(Pixel));
    Trim(int(y), int(x0), int(x1));
  }

  // Clips row y's columns x0..x1 to the raster and makes the row ready;
  // false when nothing is left.
  bool Clip(i64 y, i64 x0, i64 x1, int& iy, int& ix0, int& ix1) {
    work::Steps();
    if (y < 0 || y >= height_) return false;
    if (y >= restoreNext_) [[unlikely]] RestoreThrough(y);
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return false;
    iy = static_cast<int>(y), ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
    return true;
  }
  void Fill(int y, int x0, int x1, Pixel color) {
    work::Pixels(std::uint64_t(x1 - x0 + 1));
    FillPixels(bits_ + std::size_t(y) * std::size_t(width_) + x0, std::size_t(x1 - x0 + 1), color);
  }
  // Columns x0..x1 of row y were written: the row's brush run keeps the
  // larger part left outside them.
  void Trim(int y, int x0, int x1) {
    if (solid_ == nullptr) return;
    SolidRow& s = solid_[y];
    if ((s.stamp != oldStamp_ && s.stamp != newStamp_) || x1 < s.lo || x0 > s.hi) return;
    if (x0 - s.lo >= s.hi - x1) {
      s.hi = x0 - 1;
    } else {
      s.lo = x1 + 1;
    }
  }

  Pixel* bits_;
  int width_;
  int height_;
  int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -1, maxY_ = -1;
  TRect coarse_;
  RowExtent* changedRows_;
  const Pixel* from_ = nullptr;
  RowExtent* owedRows_ = nullptr;
  i64 owedEnd_ = 0;                 // the row after the last owed one
  i64 restoreNext_ = kNothingOwed;  // first row still owed
  SolidRow* solid_ = nullptr;       // the raster's brush runs, when the operation keeps them
  std::uint64_t oldStamp_ = 0, newStamp_ = 0;
  Pixel oldColor_ = 0, newColor_ = 0;
  bool solidRecorded_ = false;
};

}  // namespace graphics::raster
