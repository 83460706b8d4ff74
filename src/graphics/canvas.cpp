// The canvas operations: colour resolution, clipping bookkeeping and the
// snapshot shortcut here; the pixel rules live in raster_*.
#include "graphics/canvas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/raster_shapes.h"
#include "graphics/work_counter.h"

namespace graphics {

using raster::i64;

namespace {
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

int PenWidth(int w) { return w < 1 ? 1 : w; }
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
  changedRows_.resize(std::size_t(height_));
  solidRows_.resize(std::size_t(height_));
}
TBitmap::~TBitmap() {
  ReleaseDependent();
  DropRestore();
}

void TBitmap::FinishRestore() const {
  // Restoring changes no pixel as anyone sees them: nothing is noted. But
  // it may write over brush runs.
  solidStamp_ = 0;
  raster::SpanPainter painter(pixels_.data(), width_, height_);
  painter.Owe(restoreFrom_->pixels_.data(), restoreRows_.data(), restoreArea_);
  Unlink();
  painter.RestoreRest();
}

void TBitmap::DropRestore() const {
  if (restoreFrom_ == nullptr) return;
  for (int y = restoreArea_.Top; y < restoreArea_.Bottom; ++y) restoreRows_[std::size_t(y)] = {};
  Unlink();
}

void TBitmap::Unlink() const {
  restoreFrom_->restoreTo_ = nullptr;
  restoreFrom_ = nullptr;
  restoreArea_ = {};
}

void TBitmap::ClearChanges() const {
  for (int y = changedSinceSnapshot_.Top; y < changedSinceSnapshot_.Bottom; ++y) changedRows_[std::size_t(y)] = {};
  changedSinceSnapshot_ = {};
  changedCoarse_ = {};
}

Pixel* TBitmap::MutableBits() {
  Settle();
  ReleaseDependent();
  trackingValid_ = false;
  copyOfSerial_ = 0;
  solidStamp_ = 0;
  return pixels_.data();
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  const work::Operation op;
  source.Settle();
  ReleaseDependent();
  DropRestore();  // every pixel is replaced
  const std::size_t n = source.pixels_.size();
  work::Pixels(n);
  if (pixels_.size() != n) pixels_.resize(n);  // same size: the storage is reused
  if (n != 0) std::memcpy(pixels_.data(), source.pixels_.data(), n * sizeof(Pixel));
  // Every earlier copy of this bitmap is now stale.
  ++snapshotEpoch_;
  ClearChanges();
  trackingValid_ = true;
  width_ = source.width_;
  height_ = source.height_;
  changedRows_.resize(std::size_t(height_));  // every entry empty
  solidStamp_ = 0;
  solidRows_.resize(std::size_t(height_));
  // The source has a fresh copy: its changes are counted from now on.
  ++source.snapshotEpoch_;
  source.ClearChanges();
  source.trackingValid_ = true;
  copyOfSerial_ = source.serial_;
  copyOfEpoch_ = source.snapshotEpoch_;
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

void TBitmap::NoteChanged(const TRect& r, const TRect& coarse) {
  changedSinceSnapshot_ = Union(changedSinceSnapshot_, r);
  changedCoarse_ = Union(changedCoarse_, coarse);
  copyOfSerial_ = 0;  // no longer an untouched copy of anything
}

TCanvas::TCanvas(TBitmap& target) : target_(target), scratch_(std::make_unique<raster::Scratch>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

raster::SpanPainter TCanvas::SettledPainter() {
  target_.Settle();
  target_.ReleaseDependent();
  target_.solidStamp_ = 0;
  return raster::SpanPainter(target_.pixels_.data(), target_.width_, target_.height_, target_.changedRows_.data());
}

TRect TCanvas::LineTo(int x, int y) {
  const work::Operation op;
  raster::SpanPainter painter = SettledPainter();
  const Pixel color = ColorToPixel(Pen.Color, SystemColors);
  const int w = PenWidth(Pen.Width);
  if (w == 1) {
    raster::ThinLine(painter, penPos_.X, penPos_.Y, x, y, color);
  } else {
    raster::WideLine(painter, *scratch_, w, penPos_.X, penPos_.Y, x, y, color);
  }
  penPos_ = {x, y};
  return Finish(painter);
}

TRect TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  const i64 l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b) return {};
  raster::SpanPainter painter = OwingPainter();
  const Pixel pen = ColorToPixel(Pen.Color, SystemColors);
  const Pixel brush = ColorToPixel(Brush.Color, SystemColors);
  const int w = PenWidth(Pen.Width);
  // The brush fills l+1..r-2 x t+1..b-2, but a wide pen's straight bodies
  // then cover a band w pixels wide along each edge; those pixels end up
  // the pen's, so the brush skips them.
  const i64 inner = w >= 2 ? i64(w) - w / 2 : 1;  // first column/row past a body, from the edge
  const i64 outer = w >= 2 ? i64(w / 2) + 1 : 1;  // from the far edge
  const i64 fx0 = l + std::max<i64>(1, inner), fx1 = r - 1 - std::max<i64>(1, outer);
  const i64 y0 = std::max<i64>(t + std::max<i64>(1, inner), 0);
  const i64 y1c = std::min<i64>(b - 1 - std::max<i64>(1, outer), target_.height_ - 1);
  // Row by row, the owed restore (if any) except what the rectangle paints
  // over, then the brush: the row is still in cache when the brush reaches
  // it. When the box is at least 2 x 2 the four sides have bodies (a 1-px
  // pen's lines cover the border), and with the brush they cover every pixel
  // of l-half..r-1+down on rows t..b-1, and l..r-1 on the rows the top and
  // bottom bodies add above and below.
  const i64 half = w / 2, down = (w - 1) / 2;
  const bool covered = r - l >= 2 && b - t >= 2;
  const i64 last = std::min<i64>(target_.height_ - 1, std::max(y1c, b - 1 + down));
  for (i64 y = std::min<i64>(y0, std::max<i64>(t - half, 0)); y <= last; ++y) {
    i64 keep0 = 1, keep1 = 0;
    if (covered && y >= t && y < b) {
      keep0 = l - half, keep1 = r - 1 + down;
    } else if (covered && y >= t - half && y <= b - 1 + down) {
      keep0 = l, keep1 = r - 1;
    }
    painter.RestoreRow(y, keep0, keep1);
    if (y >= y0 && y <= y1c) painter.Brush(y, fx0, fx1, brush);
  }
  raster::RectangleOutline(painter, *scratch_, w, l, t, r, b, pen);
  painter.RestoreRest();
  return Finish(painter);
}

TRect TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  const i64 l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b || target_.Empty()) return {};
  raster::SpanPainter painter = OwingPainter();
  const Pixel pen = ColorToPixel(Pen.Color, SystemColors);
  const Pixel brush = ColorToPixel(Brush.Color, SystemColors);
  // The shape pays the owed restore row by row as it paints (see EllipseShape).
  raster::EllipseShape(painter, *scratch_, PenWidth(Pen.Width), l, t, r, b, pen, brush);
  painter.RestoreRest();
  return Finish(painter);
}

TRect TCanvas::FillRect(int x1, int y1, int x2, int y2) {
  const work::Operation op;
  raster::SpanPainter painter = SettledPainter();
  const Pixel brush = ColorToPixel(Brush.Color, SystemColors);
  const i64 y0 = std::max(y1, 0), ylast = std::min(y2, target_.height_) - i64(1);
  if (x2 <= x1 || y0 > ylast) return {};
  if (x1 <= 0 && x2 >= target_.width_) {
    // Whole rows are contiguous (stride = width): one fill.
    work::Pixels(std::uint64_t(ylast - y0 + 1) * std::uint64_t(target_.width_));
    raster::FillPixels(painter.Rows(int(y0), int(ylast)), std::size_t(ylast - y0 + 1) * std::size_t(target_.width_), brush);
    painter.Note(0, int(y0), target_.width_ - 1, int(ylast));
  } else {
    for (i64 y = y0; y <= ylast; ++y) painter.Span(y, x1, i64(x2) - 1, brush);
  }
  return Finish(painter);
}

TRect TCanvas::Draw(int x, int y, const TBitmap& source) {
  const work::Operation op;
  if (source.Empty() || target_.Empty()) return {};
  TBitmap& dst = target_;
  source.Settle();  // its pixels are read (it may be dst itself)
  if (x == 0 && y == 0 && source.copyOfSerial_ == dst.serial_ && source.copyOfEpoch_ == dst.snapshotEpoch_ &&
      dst.trackingValid_ && source.width_ == dst.width_ && source.height_ == dst.height_) {
    // The latest untouched copy of this bitmap: outside the area changed
    // since it was taken the two are equal, so only that area is owed. It is
    // copied later (see TBitmap's deferred restore), but reported now: it is
    // what changes.
    const TRect r = dst.changedSinceSnapshot_;
    dst.copyOfSerial_ = 0;
    if (r.IsEmpty()) return {};
    dst.ReleaseDependent();
    // dst owes nothing here: every change since the copy was made by an
    // operation that paid first. So no restore from `source` is pending
    // either (only dst could owe one from its own latest copy).
    // What is owed: the changes recorded since the copy, the coarse box
    // spread over its rows. They become the debt; the bitmap is equal to the
    // copy again, with nothing changed since.
    const TRect& c = dst.changedCoarse_;
    for (int row = c.Top; row < c.Bottom; ++row) {
      raster::RowExtent& e = dst.changedRows_[std::size_t(row)];
      e.lo = std::min(e.lo, c.Left);
      e.hi = std::max(e.hi, c.Right - 1);
    }
    if (dst.restoreRows_.size() != dst.changedRows_.size()) dst.restoreRows_.assign(dst.changedRows_.size(), {});
    std::swap(dst.restoreRows_, dst.changedRows_);  // restoreRows_ was empty in every row
    dst.restoreArea_ = r;
    dst.changedSinceSnapshot_ = {};
    dst.changedCoarse_ = {};
    dst.restoreFrom_ = &source;
    source.restoreTo_ = &dst;
    if (OnChange) OnChange(r);
    return r;
  }
  raster::SpanPainter painter = SettledPainter();
  const i64 left = std::max<i64>(x, 0), top = std::max<i64>(y, 0);
  const i64 right = std::min<i64>(i64(x) + source.width_, dst.width_);
  const i64 bottom = std::min<i64>(i64(y) + source.height_, dst.height_);
  if (left >= right || top >= bottom) return {};
  const std::size_t bytes = std::size_t(right - left) * sizeof(Pixel);
  work::Pixels(std::uint64_t(right - left) * std::uint64_t(bottom - top));
  auto copyRow = [&](i64 row) {
    const Pixel* from = source.pixels_.data() + std::size_t(row - y) * std::size_t(source.width_) + std::size_t(left - x);
    Pixel* to = dst.pixels_.data() + std::size_t(row) * std::size_t(dst.width_) + std::size_t(left);
    std::memmove(to, from, bytes);  // a bitmap drawn onto itself may overlap
  };
  if (left == 0 && right == dst.width_ && x == 0 && source.width_ == dst.width_) {
    // Whole rows on both sides are contiguous: one copy.
    std::memmove(dst.pixels_.data() + std::size_t(top) * std::size_t(dst.width_),
                 source.pixels_.data() + std::size_t(top - y) * std::size_t(source.width_),
                 std::size_t(bottom - top) * bytes);
  } else if (&source == &dst && y > 0) {
    for (i64 row = bottom - 1; row >= top; --row) copyRow(row);
  } else {
    for (i64 row = top; row < bottom; ++row) copyRow(row);
  }
  painter.Note(int(left), int(top), int(right) - 1, int(bottom) - 1);
  return Finish(painter);
}

raster::SpanPainter TCanvas::OwingPainter() {
  target_.ReleaseDependent();
  raster::SpanPainter painter(target_.pixels_.data(), target_.width_, target_.height_, target_.changedRows_.data());
  if (target_.restoreFrom_ != nullptr) {
    // The painter pays it before the operation returns.
    painter.Owe(target_.restoreFrom_->pixels_.data(), target_.restoreRows_.data(), target_.restoreArea_);
    target_.Unlink();
  }
  painter.Solid(target_.solidRows_.data(), target_.solidStamp_, target_.solidColor_, ++target_.solidNext_);
  target_.solidStamp_ = 0;  // until the operation has finished
  return painter;
}

TRect TCanvas::Finish(const raster::SpanPainter& painter) {
  if (painter.SolidRecorded()) {
    target_.solidStamp_ = painter.SolidStamp();
    target_.solidColor_ = painter.SolidColor();
  }
  const TRect changed = painter.Changed();
  if (changed.IsEmpty()) return {};
  target_.NoteChanged(changed, painter.Coarse());
  if (OnChange) OnChange(changed);
  return changed;
}

}  // namespace graphics
