// The raster drawing surface: a bitmap, and a canvas that draws on it with a
// pen, a brush and a pen position, pixel for pixel the way the classic desktop
// 2-D primitives do. No antialiasing, no blending: every painted pixel is
// replaced by the pen's or the brush's colour.
//
// Coordinates are pixel coordinates with (0, 0) at the bitmap's top-left; the
// pixel (x, y) is the point (x, y). Every operation accepts any int
// coordinates: the shape is computed in full coordinates and then clipped to
// the bitmap, so clipping never moves a pixel of what remains, no arithmetic
// overflows, and the cost of an operation is bounded by the part of it that
// falls on the bitmap (plus a logarithmic search), never by its full size.
//
// Every drawing operation returns the half-open rectangle of pixels it may
// have changed, clipped to the bitmap (empty when nothing can have changed),
// and passes the same rectangle to the canvas's OnChange callback when it is
// not empty. Setting the pen position, the pen or the brush, and taking a
// snapshot, report nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "color.h"

namespace graphics {

// A half-open rectangle: x in [Left, Right), y in [Top, Bottom).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr int Width() const { return IsEmpty() ? 0 : Right - Left; }
  constexpr int Height() const { return IsEmpty() ? 0 : Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The smallest rectangle holding both; an empty operand is ignored.
TRect Union(const TRect& a, const TRect& b);
// The common part; empty (all zero) when they do not meet.
TRect Intersect(const TRect& a, const TRect& b);

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// Solid pen. The colour is kept as set and resolved at every drawing
// operation. A width below 1 draws as 1.
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

// Solid brush; the colour is kept as set and resolved at every operation.
struct TBrush {
  TColor Color = clWhite;
};

class TCanvas;
namespace raster {
struct Scratch;
class SpanPainter;
// Columns lo..hi of one row; as made, empty (lo > hi) and ready to be
// widened by min / max.
struct RowExtent {
  int lo = INT_MAX;
  int hi = INT_MIN;
};
// Columns lo..hi of one row that hold the brush colour of the operation
// stamped (see TBitmap's brush runs); empty when lo > hi.
struct SolidRow {
  int lo = 1;
  int hi = 0;
  std::uint64_t stamp = 0;
};
}  // namespace raster

// A raster of any size (0 x 0 allowed), 32-bit 0xFFRRGGBB pixels, rows stored
// top to bottom with no padding (stride = Width()), so Qt can show it as a
// QImage::Format_RGB32 without a copy.
class TBitmap {
 public:
  TBitmap();  // empty, 0 x 0
  // A width x height raster, every pixel `fill`. Negative sizes give 0.
  TBitmap(int width, int height, Pixel fill = 0xFF000000u);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // The pixels as they are now. A pointer from Bits() or ScanLine() shows
  // the pixels as of the call: after any operation on this bitmap or on a
  // copy of it, ask again (a snapshot drawn back may be copied only then;
  // see TCanvas::Draw).
  const Pixel* Bits() const {
    Settle();
    return pixels_.data();
  }
  const Pixel* ScanLine(int y) const { return Bits() + std::size_t(y) * width_; }
  Pixel PixelAt(int x, int y) const { return ScanLine(y)[x]; }

  // Direct write access. Changes made through it are not tracked for the
  // snapshot shortcut of TCanvas::Draw, so it drops that shortcut until the
  // next copy is taken of this bitmap (write through the pointer before that,
  // and before this bitmap is next assigned or drawn on).
  Pixel* MutableBits();

  // Becomes an exact, independent copy of `source`: its size and pixels.
  // Whatever this bitmap held before is discarded; later changes to either
  // leave the other alone. Draws nothing and reports nothing. Assigning a
  // bitmap to itself changes nothing.
  void Assign(const TBitmap& source);

  // The canvas that draws on this bitmap; made at the first request, the same
  // object afterwards. Initial state: pen black 1 px, brush white, position (0, 0).
  TCanvas& Canvas();

 private:
  friend class TCanvas;

  int width_ = 0;
  int height_ = 0;
  // Mutable because a deferred restore (below) is finished by the first
  // read, which may come through a const reference; the pixels as anyone
  // can see them do not change.
  mutable std::vector<Pixel> pixels_;
  std::unique_ptr<TCanvas> canvas_;

  // Snapshot bookkeeping. Every bitmap has a serial number unique in the
  // process. A bitmap remembers which bitmap it is a copy of (source serial
  // and the source's snapshot epoch at that time); the source remembers the
  // area it has changed since its latest snapshot. Drawing that latest
  // snapshot back onto its source then only needs to copy that area.
  // A copy is taken through a const reference to the source, so the
  // source's side of the bookkeeping is mutable.
  std::uint64_t serial_;
  mutable std::uint64_t snapshotEpoch_ = 0;  // bumped each time a copy is taken of this bitmap
  mutable TRect changedSinceSnapshot_;       // area changed since the latest copy was taken
  mutable bool trackingValid_ = true;        // false from MutableBits() until the next copy is taken
  std::uint64_t copyOfSerial_ = 0;        // 0: not an untouched copy of anything
  std::uint64_t copyOfEpoch_ = 0;
  // The same changes more finely, so that only what did change is copied
  // back: per row, the columns the canvas painted span by span, and one box
  // for what it noted only as a box (diagonal 1-px lines, long wide-line
  // stretches, whole-row fills, copies). Between them they hold every pixel
  // the canvas changed since the latest copy, all within
  // changedSinceSnapshot_. One entry per row.
  mutable std::vector<raster::RowExtent> changedRows_;
  mutable TRect changedCoarse_;

  // Called by the canvas after each drawing operation: the changed area and
  // the part of it noted only as a box.
  void NoteChanged(const TRect& r, const TRect& coarse);
  // Forgets the changes recorded since the latest copy (a fresh copy was
  // taken, or the shortcut hands them over).
  void ClearChanges() const;

  // Deferred restore. The rubber-band step draws the latest snapshot back
  // and at once a new shape over it; copying the snapshot's pixels where the
  // shape paints anyway is wasted work. So the shortcut of TCanvas::Draw
  // only records what it owes: on this bitmap the snapshot (`restoreFrom_`)
  // and, per row, the columns to copy (`restoreRows_`, the changes recorded
  // since the copy, within `restoreArea_`), on the snapshot this bitmap
  // (`restoreTo_`). The next drawing operation pays the debt, a rectangle or
  // an ellipse leaving out the pixels it paints over; every read of the
  // pixels pays it whole first; and the snapshot pays it before it changes
  // or goes. A bitmap owes at most one restore, and a snapshot is owed by at
  // most one bitmap (the one it is the latest copy of). A bitmap that owes
  // is owed nothing: it is no untouched copy of anything. restoreRows_ is
  // empty in every row nothing is owed on.
  mutable const TBitmap* restoreFrom_ = nullptr;
  mutable std::vector<raster::RowExtent> restoreRows_;
  mutable TRect restoreArea_;
  mutable TBitmap* restoreTo_ = nullptr;

  // Brush runs. While the user drags a rectangle or an ellipse, each step
  // paints the new shape's brush mostly over the previous shape's, in the
  // same colour. So the latest rectangle or ellipse leaves, per row, the
  // columns that hold its brush colour (`solidRows_`, the entries stamped
  // `solidStamp_`; 0: none), and the next one writes only the brush pixels
  // that do not hold it already. Every other write to the pixels (any other
  // operation, a restore paid, direct access, Assign) ends them; drawing
  // the snapshot back, which only records a debt, does not.
  mutable std::vector<raster::SolidRow> solidRows_;
  mutable std::uint64_t solidStamp_ = 0;
  std::uint64_t solidNext_ = 0;  // the last stamp handed out
  Pixel solidColor_ = 0;

  // Pays this bitmap's debt, if any.
  void Settle() const {
    if (restoreFrom_ != nullptr) [[unlikely]] FinishRestore();
  }
  void FinishRestore() const;
  // Forgets this bitmap's debt (its pixels are about to be replaced whole).
  void DropRestore() const;
  // Ends the link between this bitmap and the snapshot it owes a restore
  // from, leaving restoreRows_ to whoever pays.
  void Unlink() const;
  // Before this bitmap's pixels change: the bitmap owed a restore from them
  // takes it now.
  void ReleaseDependent() const {
    if (restoreTo_ != nullptr) [[unlikely]] restoreTo_->FinishRestore();
  }
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;

  // Called after every drawing operation that may have changed pixels, with
  // the changed area (never empty).
  std::function<void(const TRect&)> OnChange;

  // How desktop colours resolve; empty means DefaultSystemColor.
  SystemColorSource SystemColors;

  TPoint PenPos() const { return penPos_; }

  // The pen position becomes (x, y). Draws nothing.
  void MoveTo(int x, int y);

  // Draws from the pen position to (x, y) with the pen, then the pen position
  // is (x, y).
  // - Width 1: the n = max(|dx|, |dy|) pixels of the line starting at the pen
  //   position; the end point is not painted (n = 0 paints nothing). Along the
  //   major axis one pixel per step; the minor coordinate is the exact line
  //   value rounded to nearest, ties to the smaller coordinate, whatever the
  //   direction.
  // - Width w >= 2: the pen's dot at both ends and the quadrilateral body
  //   between them, whose half-widths are whole pixels (odd widths symmetric,
  //   even widths one pixel more towards -x / -y). The dot is the w x w
  //   ellipse of the pen's colour at (x - w/2, y - w/2); it spans -(w/2) ..
  //   (w-1)/2 around its centre. A zero-length line paints the dot. A chain of
  //   LineTo's meets in whole dots: round ends and round joints.
  TRect LineTo(int x, int y);

  // Box l..r-1 x t..b-1 spanned by the corners in either order (nothing when
  // l = r or t = b). The brush fills l+1..r-2 x t+1..b-2, then the pen draws
  // the closed path (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t) as four
  // LineTo's, centred on the box's edge. The pen position is neither used nor
  // moved.
  TRect Rectangle(int x1, int y1, int x2, int y2);

  // The ellipse inscribed in the same box (nothing when l = r or t = b). The
  // outline is an incremental quarter walk mirrored into a closed path
  // (raster_ellipse.h); where the walk stops above the box's bottom row (some
  // boxes taller than wide), the quarter goes on straight down to it, so the
  // outline always reaches all four sides of the box. The brush fills each
  // row strictly between the 1-px outline's leftmost and rightmost pixels,
  // then the outline is drawn over it with the pen (a wide pen draws each
  // step of the path as a wide LineTo). Boxes one or two pixels across are
  // painted whole with the pen. The pen position is neither used nor moved.
  TRect Ellipse(int x1, int y1, int x2, int y2);

  // The brush fills x1..x2-1 x y1..y2-1 (empty when x2 <= x1 or y2 <= y1). No
  // outline; the pen position is neither used nor moved.
  TRect FillRect(int x1, int y1, int x2, int y2);
  TRect FillRect(const TRect& r) { return FillRect(r.Left, r.Top, r.Right, r.Bottom); }

  // Copies every pixel of `source` onto the surface, unscaled, its top-left at
  // (x, y), replacing what was there. An empty source copies nothing. When
  // `source` is an untouched copy of this canvas's bitmap, the latest one
  // taken, and is drawn back at (0, 0), only the area changed since the copy
  // was taken is copied (the pixels are the same) and reported. That copy
  // may be made later: by the next drawing operation on this canvas (which
  // need not copy what it paints over anyway), or by the first read of the
  // bitmap's pixels, or before `source` is changed or destroyed, whichever
  // comes first. No read of either bitmap can tell the difference.
  TRect Draw(int x, int y, const TBitmap& source);

 private:
  TBitmap& target_;
  TPoint penPos_;
  // The pen's dot for the current width and per-row buffers, kept so that
  // drawing allocates only when the width or the bitmap's height changes.
  std::unique_ptr<raster::Scratch> scratch_;

  // Records what the painter changed for snapshots, calls OnChange, and
  // returns the changed area.
  TRect Finish(const raster::SpanPainter& painter);
  // A painter on the target for an operation that may paint anywhere: the
  // target's own deferred restore is paid first, and a bitmap owed one from
  // the target takes it.
  raster::SpanPainter SettledPainter();
  // A painter on the target for a rectangle or an ellipse, which pay the
  // target's deferred restore themselves, row by row, leaving out what they
  // paint over; a bitmap owed a restore from the target takes it first.
  raster::SpanPainter OwingPainter();
};

}  // namespace graphics
