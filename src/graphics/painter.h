// The one painter: the sink every shape gives its rows to (shape_sink.h).
// It alone writes pixels, pays the store's owed restore and reports what
// changed.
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
// operation's pen and brush, and keeps the bounding box of everything it
// painted, which is what the operation reports as changed.
//
// The store may owe a restore (see PixelStore). A row given whole (Row) has
// its owed columns copied back except those its spans paint, which would be
// painted over anyway; any other write pays the owed rows down to its own
// first. The brush of a rectangle or an ellipse goes through the store's
// brush runs, which skip pixels the previous shape left in that colour.
class Painter {
 public:
  // `shape`: a rectangle or an ellipse, whose brush spans keep brush runs.
  Painter(PixelStore& store, Pixel pen, Pixel brush, bool shape)
      : store_(store),
        bits_(store.Pixels()),
        width_(store.Width()),
        height_(store.Height()),
        pen_(pen),
        brush_(brush),
        shape_(shape) {}

  i64 Width() const { return width_; }
  i64 Height() const { return height_; }

  // --- The sink ---

  void Pixels(int x0, int y0, int x1, int y1) {
    SKETCHPAD_CHECK(x0 >= 0 && x0 <= x1 && x1 < width_ && y0 >= 0 && y0 <= y1 && y1 < height_);
    store_.Ready(y1);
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
    store_.Ready(y);
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return;
    Write(int(y), int(x0), int(x1), ink);
    Widen(int(x0), int(y), int(x1), int(y));
  }

  void Row(i64 y, const InkSpan* spans, int n) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    SKETCHPAD_CHECK(n <= kMaxRowSpans && Apart(spans, n));
    if (store_.Owes()) store_.PayRow(y, n, [spans](int i) -> const Span& { return spans[i].x; });
    int lo = -1, hi = -1;
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(spans[i].x.lo, 0), x1 = std::min<i64>(spans[i].x.hi, width_ - 1);
      if (x0 > x1) continue;
      Write(int(y), int(x0), int(x1), spans[i].ink);
      if (hi < 0) lo = int(x0);
      hi = int(x1);  // the spans are in column order
    }
    if (hi >= 0) Widen(lo, int(y), hi, int(y));
  }

  void Rows(i64 y0, i64 y1, const InkSpan* spans, int n) {
    work::Steps();
    y0 = std::max<i64>(y0, 0);
    y1 = std::min<i64>(y1, height_ - 1);
    if (y0 > y1) return;
    SKETCHPAD_CHECK(n <= kMaxRowSpans && Apart(spans, n));
    // Clipped once; the columns kept from the restore are the spans with
    // those that touch joined.
    InkSpan clipped[kMaxRowSpans];
    Span keep[kMaxRowSpans];
    int m = 0, k = 0;
    for (int i = 0; i < n; ++i) {
      const i64 x0 = std::max<i64>(spans[i].x.lo, 0), x1 = std::min<i64>(spans[i].x.hi, width_ - 1);
      if (x0 > x1) continue;
      clipped[m++] = {{x0, x1}, spans[i].ink};
      if (k > 0 && keep[k - 1].hi + 1 == x0) {
        keep[k - 1].hi = x1;
      } else {
        keep[k++] = {x0, x1};
      }
    }
    for (i64 y = y0; y <= y1; ++y) {
      work::Steps();
      if (store_.Owes()) store_.PayRow(y, k, [&keep](int i) -> const Span& { return keep[i]; });
      for (int i = 0; i < m; ++i) Put(int(y), int(clipped[i].x.lo), int(clipped[i].x.hi), clipped[i].ink);
    }
    // What the brush runs did not record is recorded as boxes, once for the
    // stretch.
    for (int i = 0; i < m; ++i) {
      if (!InBrushRun(clipped[i].ink)) store_.WroteBox(int(clipped[i].x.lo), int(y0), int(clipped[i].x.hi), int(y1));
    }
    if (m > 0) Widen(int(clipped[0].x.lo), int(y0), int(clipped[m - 1].x.hi), int(y1));
  }

  template <typename Next>
  void Column(i64 y0, int count, Next next) {
    SKETCHPAD_CHECK(count > 0 && y0 >= 0 && y0 + count <= height_);
    const int first = int(y0);
    Pixel* row = Rows(first, first + count - 1);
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

  // Rows y..last (on the raster), paid and ready to be written directly;
  // the caller notes what it writes.
  Pixel* Rows(int y, int last) {
    SKETCHPAD_CHECK(y >= 0 && y <= last && last < height_);
    store_.Ready(last);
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
  // A shape's brush goes through the store's brush runs, which record it.
  bool InBrushRun(Ink ink) const { return ink == Ink::Brush && shape_; }
  // Columns x0..x1 of row y (on the raster, ready) with `ink`, recorded
  // with the store only where a brush run did so.
  void Put(int y, int x0, int x1, Ink ink) {
    if (InBrushRun(ink)) {
      store_.PaintBrush(y, x0, x1, brush_, [&](int from, int to) { Fill(y, from, to, brush_); });
    } else {
      Fill(y, x0, x1, ink == Ink::Pen ? pen_ : brush_);
    }
  }
  // The same, recorded.
  void Write(int y, int x0, int x1, Ink ink) {
    Put(y, x0, x1, ink);
    if (!InBrushRun(ink)) store_.Wrote(y, x0, x1);
  }
  static bool Apart(const InkSpan* spans, int n) {
    for (int i = 1; i < n; ++i) {
      if (spans[i].x.lo <= spans[i - 1].x.hi) return false;
    }
    return true;
  }
  void Fill(int y, int x0, int x1, Pixel color) {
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
  bool shape_;
  int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -1, maxY_ = -1;
#if defined(SKETCHPAD_ASSERTIONS)
  TRect pixelBox_;  // where the single pixels may go
#endif
};

static_assert(ShapeSink<Painter>);

}  // namespace graphics::raster
