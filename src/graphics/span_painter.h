// The span painter every primitive writes through.
#pragma once

#include "graphics/check.h"
#include "graphics/pixel_store.h"
#include "graphics/raster_util.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

// Paints clipped horizontal spans on a pixel store for one operation, and
// keeps the bounding box of everything it painted, which is what the
// operation reports as changed. The store is told of every write (for its
// record of changes and its brush runs) and makes each row ready before it is
// written: a row the store still owes a restore on is paid first, so
// whatever the operation paints lands on the restored pixels.
class SpanPainter {
 public:
  explicit SpanPainter(PixelStore& store)
      : store_(store), bits_(store.Pixels()), width_(store.Width()), height_(store.Height()) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The store's debt (see PixelStore::PayRow).
  bool Owes() const { return store_.Owes(); }
  void PayRow(i64 y, i64 keep0, i64 keep1) { store_.PayRow(y, keep0, keep1); }
  void PayRest() { store_.Settle(); }

  // Columns x0..x1 inclusive of row y (any values; clipped here).
  void Paint(i64 y, i64 x0, i64 x1, Pixel color) {
    int iy, ix0, ix1;
    if (!Clip(y, x0, x1, iy, ix0, ix1)) return;
    Fill(iy, ix0, ix1, color);
    NoteRow(ix0, iy, ix1);
  }
  // The same for a rectangle's or an ellipse's brush (see
  // PixelStore::PaintBrush).
  void Brush(i64 y, i64 x0, i64 x1, Pixel color) {
    int iy, ix0, ix1;
    if (!Clip(y, x0, x1, iy, ix0, ix1)) return;
    store_.PaintBrush(iy, ix0, ix1, color, [&](int from, int to) { Fill(iy, from, to, color); });
    Widen(ix0, iy, ix1, iy);
  }

  // Makes rows down to `last` (on the raster) ready for Plot.
  void Ready(int last) { store_.Ready(last); }
  // One pixel on the raster, on a row made ready. The caller notes it.
  void Plot(int x, int y, Pixel color) {
    SKETCHPAD_CHECK(x >= 0 && x < width_ && y >= 0 && y < height_ && store_.IsReady(y));
    work::Steps();
    work::Pixels(1);
    bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
  }
  // Row y's pixels, for a caller that paints rows y..last (on the raster)
  // directly and notes what it paints.
  Pixel* Rows(int y, int last) {
    SKETCHPAD_CHECK(y >= 0 && y <= last && last < height_);
    store_.Ready(last);
    return bits_ + std::size_t(y) * std::size_t(width_);
  }

  // The box x0..x1 x y0..y1 (on the raster) was painted; the store records
  // it as a box.
  void Note(int x0, int y0, int x1, int y1) {
    SKETCHPAD_CHECK(x0 >= 0 && x0 <= x1 && x1 < width_ && y0 >= 0 && y0 <= y1 && y1 < height_);
    Widen(x0, y0, x1, y1);
    store_.WroteBox(x0, y0, x1, y1);
  }
  // Columns x0..x1 of row y (on the raster) were painted.
  void NoteRow(int x0, int y, int x1) {
    SKETCHPAD_CHECK(x0 >= 0 && x0 <= x1 && x1 < width_ && y >= 0 && y < height_);
    Widen(x0, y, x1, y);
    store_.Wrote(y, x0, x1);
  }

  // Everything painted so far, as a half-open rectangle (empty: nothing).
  TRect Changed() const {
    if (minX_ > maxX_ || minY_ > maxY_) return {};
    return {minX_, minY_, maxX_ + 1, maxY_ + 1};
  }

 private:
  // Clips row y's columns x0..x1 to the raster and makes the row ready;
  // false when nothing is left.
  bool Clip(i64 y, i64 x0, i64 x1, int& iy, int& ix0, int& ix1) {
    work::Steps();
    if (y < 0 || y >= height_) return false;
    store_.Ready(y);
    x0 = std::max<i64>(x0, 0);
    x1 = std::min<i64>(x1, width_ - 1);
    if (x0 > x1) return false;
    iy = static_cast<int>(y), ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
    return true;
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
  int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -1, maxY_ = -1;
};

}  // namespace graphics::raster
