// Placeholder: bitmap plumbing only; the rasterizer lands next.
#include "graphics/canvas.h"

#include <algorithm>
#include <atomic>

namespace graphics {

namespace {
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

TRect Intersect(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

TBitmap::TBitmap() : serial_(NextSerial()) {}
TBitmap::TBitmap(int width, int height, Pixel fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), serial_(NextSerial()) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(std::size_t(width_) * std::size_t(height_), fill);
}
TBitmap::~TBitmap() = default;

Pixel* TBitmap::MutableBits() {
  trackingValid_ = false;
  return pixels_.data();
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  width_ = source.width_;
  height_ = source.height_;
  pixels_ = source.pixels_;
  ++const_cast<TBitmap&>(source).snapshotEpoch_;
  copyOfSerial_ = 0;
  copyOfEpoch_ = 0;
  changedSinceSnapshot_ = {};
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

void TBitmap::NoteChanged(const TRect& r) { changedSinceSnapshot_ = Union(changedSinceSnapshot_, r); }

TCanvas::TCanvas(TBitmap& target) : target_(target) {}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }
TRect TCanvas::LineTo(int x, int y) {
  penPos_ = {x, y};
  return {};
}
TRect TCanvas::Rectangle(int, int, int, int) { return {}; }
TRect TCanvas::Ellipse(int, int, int, int) { return {}; }

TRect TCanvas::FillRect(int x1, int y1, int x2, int y2) {
  const TRect r = Intersect({x1, y1, x2, y2}, {0, 0, target_.width_, target_.height_});
  const Pixel p = ColorToPixel(Brush.Color, SystemColors);
  for (int y = r.Top; y < r.Bottom; ++y)
    std::fill_n(target_.pixels_.data() + std::size_t(y) * target_.width_ + r.Left, r.Width(), p);
  return Finish(r);
}

TRect TCanvas::Draw(int x, int y, const TBitmap& source) {
  const TRect r = Intersect({x, y, x + source.Width(), y + source.Height()}, {0, 0, target_.width_, target_.height_});
  for (int row = r.Top; row < r.Bottom; ++row)
    std::copy_n(source.ScanLine(row - y) + (r.Left - x), r.Width(),
                target_.pixels_.data() + std::size_t(row) * target_.width_ + r.Left);
  return Finish(r);
}

TRect TCanvas::Finish(const TRect& changed) {
  if (changed.IsEmpty()) return {};
  target_.NoteChanged(changed);
  if (OnChange) OnChange(changed);
  return changed;
}

}  // namespace graphics
