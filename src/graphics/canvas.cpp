// The canvas operations: the domain's clamp, colour resolution and the
// snapshot shortcut here; which pixels each shape covers lives in shape_*,
// and the painter writes them.
#include "graphics/canvas.h"

#include <algorithm>
#include <cstring>

#include "graphics/painter.h"
#include "graphics/pixel_fill.h"
#include "graphics/pixel_store.h"
#include "graphics/shape_ellipse.h"
#include "graphics/shape_line.h"
#include "graphics/shape_rectangle.h"
#include "graphics/work_counter.h"

namespace graphics {

using raster::i64;

// An empty bitmap still owns a 0 x 0 store, so store_ is never null and the accessors below use it
// without a check.
TBitmap::TBitmap() : store_(std::make_unique<raster::PixelStore>(0, 0, 0)) {}
TBitmap::TBitmap(int width, int height, Pixel fill)
    : store_(std::make_unique<raster::PixelStore>(ClampSide(width), ClampSide(height), fill)) {}
// Defined here rather than in the header because deleting the store needs the complete PixelStore
// type, which canvas.h only forward-declares.
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return store_->Width(); }
int TBitmap::Height() const { return store_->Height(); }
bool TBitmap::Empty() const { return store_->Empty(); }
const Pixel* TBitmap::Bits() const { return store_->Pixels(); }
// The offset is computed in size_t, so a tall, wide bitmap can't overflow int. y is not checked
// and must lie in 0..Height()-1; with a width of 4, row 2 starts at pixel 8.
const Pixel* TBitmap::ScanLine(int y) const { return Bits() + std::size_t(y) * std::size_t(Width()); }
Pixel TBitmap::PixelAt(int x, int y) const { return ScanLine(y)[x]; }
Pixel* TBitmap::MutableBits() { return store_->WriteByHand(); }

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  const work::Operation op;
  // Copies into the existing store instead of replacing it, because this bitmap's canvas keeps a
  // reference to that object.
  store_->CopyFrom(*source.store_);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

raster::PixelStore& raster::StoreOf(const TBitmap& bitmap) { return *bitmap.store_; }

// Binds to the target's store for life, so the canvas must not outlive the bitmap.
TCanvas::TCanvas(TBitmap& target) : store_(raster::StoreOf(target)), scratch_(std::make_unique<raster::Scratch>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) { penPos_ = ClampPoint(x, y); }

namespace {

// The box spanned by two corners in either order, each clamped to the domain.
raster::Box BoxOf(int x1, int y1, int x2, int y2) {
  // Two corners beyond the same edge clamp to the same coordinate: x from 40000 to 50000 becomes
  // 32768 twice, a box with no width, which the callers drop.
  const TPoint a = ClampPoint(x1, y1), b = ClampPoint(x2, y2);
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Ends an operation: the store records what changed, OnChange hears of it,
// and it is returned.
TRect Finish(raster::PixelStore& store, const std::function<void(const TRect&)>& onChange, raster::Painter& painter) {
  const TRect changed = painter.Finish();
  // Comes before the callback, so a handler that draws on this canvas finds this change already
  // recorded.
  store.AfterPainting(changed);
  if (changed.IsEmpty()) return {};
  if (onChange) onChange(changed);
  return changed;
}

}  // namespace

raster::Painter TCanvas::ShapePainter() {
  return raster::Painter(store_, ColorToPixel(Pen.Color, SystemColors), ColorToPixel(Brush.Color, SystemColors));
}

TRect TCanvas::LineTo(int x, int y) {
  const work::Operation op;
  const Pixel color = ColorToPixel(Pen.Color, SystemColors);
  // The pen's colour serves as both inks, so a wide line's dots and body come out in one colour.
  raster::Painter painter(store_, color, color);
  const TPoint to = ClampPoint(x, y);
  const int w = ClampPenWidth(Pen.Width);
  if (w == 1) {
    raster::ThinLine(painter, penPos_.X, penPos_.Y, to.X, to.Y);
  } else {
    raster::WideLine(painter, scratch_->line, w, penPos_.X, penPos_.Y, to.X, to.Y);
  }
  // Set only after the line has used the old position as its start, but before Finish, so an
  // OnChange handler already sees the new one.
  penPos_ = to;
  return Finish(store_, OnChange, painter);
}

TRect TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  const raster::Box box = BoxOf(x1, y1, x2, y2);
  if (box.W() == 0 || box.H() == 0) return {};
  raster::Painter painter = ShapePainter();
  raster::RectangleShape(painter, scratch_->line, box, ClampPenWidth(Pen.Width));
  return Finish(store_, OnChange, painter);
}

TRect TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  const raster::Box box = BoxOf(x1, y1, x2, y2);
  // An empty bitmap ends here, before the walk of the outline, whose cost does not depend on the
  // bitmap's size.
  if (box.W() == 0 || box.H() == 0 || store_.Empty()) return {};
  raster::Painter painter = ShapePainter();
  raster::EllipseShape(painter, *scratch_, box, ClampPenWidth(Pen.Width));
  return Finish(store_, OnChange, painter);
}

TRect TCanvas::FillRect(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  x1 = ClampCoord(x1), y1 = ClampCoord(y1), x2 = ClampCoord(x2), y2 = ClampCoord(y2);
  const Pixel brush = ColorToPixel(Brush.Color, SystemColors);
  raster::Painter painter(store_, brush, brush);  // no pen
  // ylast is inclusive. An empty bitmap gives ylast = -1, below y0 = 0, so the test below also
  // covers it.
  const i64 y0 = std::max(y1, 0), ylast = std::min(y2, store_.Height()) - i64(1);
  if (x2 <= x1 || y0 > ylast) return {};
  const int width = store_.Width();
  if (x1 <= 0 && x2 >= width) {
    // Whole rows are contiguous (stride = width): one fill.
    work::Pixels(std::uint64_t(ylast - y0 + 1) * std::uint64_t(width));
    raster::FillPixels(painter.RowAt(int(y0)), std::size_t(ylast - y0 + 1) * std::size_t(width), brush);
    // The fill wrote to memory directly, so the painter has to be told the area, with inclusive
    // corners.
    painter.Note(0, int(y0), width - 1, int(ylast));
  } else {
    // Rows are already clipped, but x1 and x2 are not; cutting the span to the row is left to
    // Paint.
    for (i64 y = y0; y <= ylast; ++y) painter.Paint(y, x1, i64(x2) - 1, raster::Ink::Brush);
  }
  return Finish(store_, OnChange, painter);
}

TRect TCanvas::Draw(int x, int y, const TBitmap& source) {
  const work::Operation op;
  x = ClampCoord(x), y = ClampCoord(y);
  raster::PixelStore& from = raster::StoreOf(source);
  if (from.Empty() || store_.Empty()) return {};
  // This path makes no painter and so bypasses Finish; it calls OnChange itself.
  if (x == 0 && y == 0 && store_.LatestCopy() == &from) {
    // Only what was drawn here since the copy was taken differs.
    const TRect restored = store_.RestoreFromCopy();
    if (!restored.IsEmpty() && OnChange) OnChange(restored);
    return restored;
  }
  raster::Painter painter(store_, 0, 0);
  const int width = store_.Width(), fromWidth = from.Width();
  // Clips the source to the surface. With x = -3, a source 10 wide and a surface 5 wide, left is 0
  // and right is 5, and copyRow reads source columns 3 to 7.
  const i64 left = std::max<i64>(x, 0), top = std::max<i64>(y, 0);
  const i64 right = std::min<i64>(i64(x) + fromWidth, width);
  const i64 bottom = std::min<i64>(i64(y) + from.Height(), store_.Height());
  if (left >= right || top >= bottom) return {};
  const std::size_t bytes = std::size_t(right - left) * sizeof(Pixel);
  work::Pixels(std::uint64_t(right - left) * std::uint64_t(bottom - top));
  const Pixel* src = from.Pixels();
  Pixel* dst = painter.RowAt(int(top));
  auto copyRow = [&](i64 row) {
    const Pixel* a = src + std::size_t(row - y) * std::size_t(fromWidth) + std::size_t(left - x);
    Pixel* b = dst + std::size_t(row - top) * std::size_t(width) + std::size_t(left);
    std::memmove(b, a, bytes);  // a bitmap drawn onto itself may overlap
  };
  if (left == 0 && right == width && x == 0 && fromWidth == width) {
    // Whole rows on both sides are contiguous: one copy.
    std::memmove(dst, src + std::size_t(top - y) * std::size_t(fromWidth), std::size_t(bottom - top) * bytes);
  } else if (&from == &store_ && y > 0) {
    // Moving a bitmap down onto itself must start at the bottom: with y = 1, going from the top
    // would overwrite row 1 before it is read and repeat row 0 all the way down.
    for (i64 row = bottom - 1; row >= top; --row) copyRow(row);
  } else {
    for (i64 row = top; row < bottom; ++row) copyRow(row);
  }
  painter.Note(int(left), int(top), int(right) - 1, int(bottom) - 1);
  return Finish(store_, OnChange, painter);
}

}  // namespace graphics
