// The one painter: the sink every shape gives its rows to (shape_sink.h).
// It alone writes the shapes' pixels, records with the store what it wrote
// and reports what changed.
#pragma once

#include <algorithm>

#include "graphics/check.h"
#include "graphics/geometry.h"
#include "graphics/pixel_fill.h"
#include "graphics/pixel_store.h"
#include "graphics/shape_sink.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

// Paints one operation's spans and pixels on a pixel store with the
// operation's pen and brush, records every write with the store (a row's
// columns, or a box), and keeps the bounding box of everything it painted,
// which is what the operation reports as changed.
class Painter {
 public:
  Painter(PixelStore& store, Pixel pen, Pixel brush)
      : store_(store),
        bits_(store.Pixels()),
        width_(store.Width()),
        height_(store.Height()),
        pen_(pen),
        brush_(brush) {}

  i64 Width() const { return width_; }
  i64 Height() const { return height_; }

  // --- The sink ---

  void Pixels(int x0, int y0, int x1, int y1) {
    Note(x0, y0, x1, y1);
#if defined(SKETCHPAD_ASSERTIONS)
    pixelBox_ = {x0, y0, x1 + 1, y1 + 1};
#endif
  }

  void Plot(int x, int y) {
#if defined(SKETCHPAD_ASSERTIONS)
    SKETCHPAD_CHECK(x >= pixelBox_.Left && x < pixelBox_.Right && y >= pixelBox_.Top && y < pixelBox_.Bottom);
#endif
    work::Steps();
    work::Pixels(1);
    bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = pen_;
  }

  void Paint(i64 y, i64 x0, i64 x1, Ink ink) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return;
    Fill(int(y), int(x0), int(x1), ink);
    store_.Wrote(int(y), int(x0), int(x1));
    Widen(int(x0), int(y), int(x1), int(y));
  }

  void Row(i64 y, const InkSpan* spans, int n) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    SKETCHPAD_CHECK(n <= kMaxRowSpans && Apart(spans, n));
    int lo = -1, hi = -1;
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(spans[i].x.lo, 0), x1 = std::min<i64>(spans[i].x.hi, width_ - 1);
      if (x0 > x1) continue;
      Fill(int(y), int(x0), int(x1), spans[i].ink);
      if (hi < 0) lo = int(x0);
      hi = int(x1);  // the spans are in column order
    }
    if (hi < 0) return;
    store_.Wrote(int(y), lo, hi);
    Widen(lo, int(y), hi, int(y));
  }

  void Rows(i64 y0, i64 y1, const InkSpan* spans, int n) {
    work::Steps();
    y0 = std::max<i64>(y0, 0);
    y1 = std::min<i64>(y1, height_ - 1);
    if (y0 > y1) return;
    SKETCHPAD_CHECK(n <= kMaxRowSpans && Apart(spans, n));
    // Clipped once, and recorded as one box for the stretch.
    InkSpan clipped[kMaxRowSpans];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(spans[i].x.lo, 0), x1 = std::min<i64>(spans[i].x.hi, width_ - 1);
      if (x0 > x1) continue;
      clipped[m++] = {{x0, x1}, spans[i].ink};
    }
    if (m == 0) return;
    for (i64 y = y0; y <= y1; ++y) {
      work::Steps();
      for (int i = 0; i < m; ++i) Fill(int(y), int(clipped[i].x.lo), int(clipped[i].x.hi), clipped[i].ink);
    }
    Note(int(clipped[0].x.lo), int(y0), int(clipped[m - 1].x.hi), int(y1));
  }

  template <typename Next>
  void Column(i64 y0, int count, Next next) {
    SKETCHPAD_CHECK(count > 0 && y0 >= 0 && y0 + count <= height_);
    const int first = int(y0);
    Pixel* row = RowAt(first);
    int minX = width_, maxX = -1, yFirst = -1, yLast = -1;
    auto rows = [&](auto fill) {
      for (int i = 0; i < count; ++i, row += width_) {
        const Span x = next();
        const i64 x0 = std::max<i64>(x.lo, 0), x1 = std::min<i64>(x.hi, width_ - 1);
        if (x0 > x1) continue;
        work::Pixels(std::uint64_t(x1 - x0 + 1));
        fill(row + x0, std::size_t(x1 - x0 + 1));
        minX = std::min(minX, int(x0));
        maxX = std::max(maxX, int(x1));
        if (yFirst < 0) yFirst = first + i;
        yLast = first + i;
      }
    };
    // The instruction set is chosen once for the stretch.
    const Pixel color = pen_;
#if defined(__x86_64__) && defined(__GNUC__)
    if (UseAvx2()) {
      rows([color](Pixel* p, std::size_t n) { n >= 16 ? FillPixelsAvx2(p, n, color) : FillPixelsSse(p, n, color); });
    } else {
      rows([color](Pixel* p, std::size_t n) { FillPixelsSse(p, n, color); });
    }
#else
    rows([color](Pixel* p, std::size_t n) { FillPixelsSse(p, n, color); });
#endif
    if (yFirst >= 0) Note(minX, yFirst, maxX, yLast);
  }

  // --- For picture-sized operations (fills and copies) ---

  // Row y (on the raster) and those below it, to be written directly; the
  // caller notes what it writes.
  Pixel* RowAt(int y) {
    SKETCHPAD_CHECK(y >= 0 && y < height_);
    return bits_ + std::size_t(y) * std::size_t(width_);
  }
  // The box x0..x1 x y0..y1 (on the raster) was written.
  void Note(int x0, int y0, int x1, int y1) {
    SKETCHPAD_CHECK(x0 >= 0 && x0 <= x1 && x1 < width_ && y0 >= 0 && y0 <= y1 && y1 < height_);
    Widen(x0, y0, x1, y1);
    store_.WroteBox(x0, y0, x1, y1);
  }

  // Everything painted, as a half-open rectangle (empty: nothing).
  TRect Finish() const {
    if (minX_ > maxX_ || minY_ > maxY_) return {};
    return {minX_, minY_, maxX_ + 1, maxY_ + 1};
  }

 private:
  static bool Apart(const InkSpan* spans, int n) {
    for (int i = 1; i < n; ++i) {
      if (spans[i].x.lo <= spans[i - 1].x.hi) return false;
    }
    return true;
  }
  void Fill(int y, int x0, int x1, Ink ink) {
    const Pixel color = ink == Ink::Pen ? pen_ : brush_;
    work::Pixels(std::uint64_t(x1 - x0 + 1));
    Pixel* const p = bits_ + std::size_t(y) * std::size_t(width_) + std::size_t(x0);
    if (x0 == x1) {
      *p = color;  // a 1-px pen's side: the commonest span of all
    } else {
      FillPixels(p, std::size_t(x1 - x0 + 1), color);
    }
  }
  void Widen(int x0, int y0, int x1, int y1) {
    minX_ = std::min(minX_, x0);
    minY_ = std::min(minY_, y0);
    maxX_ = std::max(maxX_, x1);
    maxY_ = std::max(maxY_, y1);
  }

  PixelStore& store_;
  Pixel* bits_;
  int width_;
  int height_;
  Pixel pen_;
  Pixel brush_;
  int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -1, maxY_ = -1;
#if defined(SKETCHPAD_ASSERTIONS)
  TRect pixelBox_;  // where the single pixels may go
#endif
};

static_assert(ShapeSink<Painter>);

}  // namespace graphics::raster
