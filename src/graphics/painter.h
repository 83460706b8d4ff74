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

  void Plot(int x, int y) {
    SKETCHPAD_CHECK(x >= 0 && x < width_ && y >= 0 && y < height_);
    work::Steps();
    work::Pixels(1);
    store_.Ready(y);
    bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = pen_;
    plotted_.Widen(x, x);
    plottedRows_.Widen(y, y);
  }

  void Paint(i64 y, i64 x0, i64 x1, Ink ink) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    store_.Ready(y);
    PaintClipped(int(y), x0, x1, ink);
  }

  void Row(i64 y, const InkSpan* spans, int n) {
    work::Steps();
    if (y < 0 || y >= height_) return;
    if (store_.Owes()) {
      SKETCHPAD_CHECK(n <= kMaxRowSpans);
      Span keep[kMaxRowSpans];
      int k = 0;
      for (int i = 0; i < n; ++i) {
        keep[k++] = {std::max<i64>(spans[i].x.lo, 0), std::min<i64>(spans[i].x.hi, width_ - 1)};
      }
      k = MergeSpans(keep, k);
      store_.PayRow(y, keep, k);
    }
    for (int i = 0; i < n; ++i) PaintClipped(int(y), spans[i].x.lo, spans[i].x.hi, spans[i].ink);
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

  // Everything painted, as a half-open rectangle (empty: nothing). Ends the
  // painting: the single pixels are recorded with the store as one box.
  TRect Finish() {
    if (!plotted_.Empty()) {
      Note(int(plotted_.lo), int(plottedRows_.lo), int(plotted_.hi), int(plottedRows_.hi));
      plotted_ = plottedRows_ = {};
    }
    if (minX_ > maxX_ || minY_ > maxY_) return {};
    return {minX_, minY_, maxX_ + 1, maxY_ + 1};
  }

 private:
  // Columns x0..x1 of row y (on the raster, ready), clipped.
  void PaintClipped(int y, i64 x0, i64 x1, Ink ink) {
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return;
    const int ix0 = int(x0), ix1 = int(x1);
    if (ink == Ink::Brush && shape_) {
      store_.PaintBrush(y, ix0, ix1, brush_, [&](int from, int to) { Fill(y, from, to, brush_); });
      Widen(ix0, y, ix1, y);
      return;
    }
    Fill(y, ix0, ix1, ink == Ink::Pen ? pen_ : brush_);
    Widen(ix0, y, ix1, y);
    store_.Wrote(y, ix0, ix1);
  }
  void Fill(int y, int x0, int x1, Pixel color) {
    work::Pixels(std::uint64_t(x1 - x0 + 1));
    FillPixels(bits_ + std::size_t(y) * std::size_t(width_) + std::size_t(x0), std::size_t(x1 - x0 + 1), color);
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
  // The single pixels' columns and rows, noted with the store at the end.
  Span plotted_, plottedRows_;
};

static_assert(ShapeSink<Painter>);

}  // namespace graphics::raster
