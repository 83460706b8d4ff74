// The raster drawing surface: a bitmap, and a canvas that draws on it with a
// pen, a brush and a pen position. Each operation below states exactly which
// pixels it paints. No antialiasing, no blending: every painted pixel is
// replaced by the pen's or the brush's colour.
//
// Coordinates are pixel coordinates with (0, 0) at the bitmap's top-left; the
// pixel (x, y) is the point (x, y). The domain is the program's (see
// geometry.h): every coordinate given to an operation (points, the corners
// of rectangles, ellipses and fills, the offset of a bitmap drawn) from
// kMinCoord to kMaxCoord (-32,768 to 32,768), pen widths kMinPenWidth to
// kMaxPenWidth (1 to 50), bitmap sides up to kMaxSide. Input outside it is
// clamped on entry, each coordinate on its own: a point beyond the domain
// moves to its edge along each axis separately, so a line toward it may
// change direction, and the pen position becomes the clamped point. A pen
// width below 1 draws as 1, above 50 as 50. Within the domain the shape is
// computed in full coordinates and then clipped to the bitmap, so clipping
// never moves a pixel of what remains, and the cost of an operation is
// bounded by the part of it near the bitmap plus, for an ellipse, one walk
// of its quarter (at most 65,536 steps).
//
// Every drawing operation returns the half-open rectangle of pixels it may
// have changed, clipped to the bitmap (empty when nothing can have changed),
// and passes the same rectangle to the canvas's OnChange callback when it is
// not empty. Setting the pen position, the pen or the brush, and taking a
// snapshot, report nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/color.h"
#include "graphics/geometry.h"

namespace graphics {

// Solid pen. The colour is kept as set and resolved at every drawing
// operation. The width is kept as set and clamped to 1..50 when drawn.
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

// Solid brush; the colour is kept as set and resolved at every operation.
struct TBrush {
  TColor Color = clWhite;
};

class TBitmap;
class TCanvas;
namespace raster {
// The pixels behind a bitmap and the record that makes drawing its latest
// copy back cheap (pixel_store.h, internal).
class PixelStore;
PixelStore& StoreOf(const TBitmap& bitmap);
// Per-canvas buffers of the shapes (shape_ellipse.h, internal).
struct Scratch;
// The painter of one operation (painter.h, internal).
class Painter;
}  // namespace raster

// A raster of any size (0 x 0 allowed), 32-bit 0xFFRRGGBB pixels, rows stored
// top to bottom with no padding (stride = Width()), so Qt can show it as a
// QImage::Format_RGB32 without a copy.
class TBitmap {
 public:
  TBitmap();  // empty, 0 x 0
  // A width x height raster, every pixel `fill`. A size below 1 on either
  // axis gives 0 x 0; a side above kMaxSide is clamped to it.
  TBitmap(int width, int height, Pixel fill = 0xFF000000u);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  bool Empty() const;

  // The pixels, row by row. A pointer holds until the bitmap is assigned or
  // destroyed.
  const Pixel* Bits() const;
  const Pixel* ScanLine(int y) const;
  Pixel PixelAt(int x, int y) const;

  // The same pixels for writing by hand (for tests). Such writes are not
  // tracked, so from the first call on this bitmap never takes part in
  // TCanvas::Draw's shortcut, on either side.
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
  friend raster::PixelStore& raster::StoreOf(const TBitmap& bitmap);

  // Reached through a const bitmap too: taking a copy of it links it to the
  // copy and starts its record of changes afresh, which changes no pixel.
  std::unique_ptr<raster::PixelStore> store_;
  std::unique_ptr<TCanvas> canvas_;  // destroyed before the store it draws on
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

  // The pen position becomes (x, y), clamped to the domain. Draws nothing.
  void MoveTo(int x, int y);

  // Draws from the pen position to (x, y) with the pen, then the pen position
  // is (x, y) (both clamped to the domain).
  // - Width 1: the n = max(|dx|, |dy|) pixels of the line starting at the pen
  //   position; the end point is not painted (n = 0 paints nothing). Along the
  //   major axis one pixel per step; the minor coordinate is the exact line
  //   value rounded to nearest, ties to the smaller coordinate, whatever the
  //   direction.
  // - Width w >= 2: the pen's dot at both ends and the quadrilateral body
  //   between them, whose half-widths are whole pixels (odd widths symmetric,
  //   even widths one pixel more towards -x / -y). The dot is what Ellipse
  //   paints with a 1-px pen and a brush of the pen's colour in the w x w box
  //   at (x - w/2, y - w/2); it spans -(w/2) .. (w-1)/2 around its centre C,
  //   so an even width reaches one pixel further towards -x and -y:
  //
  //        w = 5                  w = 4
  //        -2 -1  0 +1 +2         -2 -1  0 +1
  //    -2   .  #  #  #  .     -2   .  #  #  .
  //    -1   #  #  #  #  #     -1   #  #  #  #
  //     0   #  #  C  #  #      0   #  #  C  #
  //    +1   #  #  #  #  #     +1   .  #  #  .
  //    +2   .  #  #  #  .
  //
  //   A zero-length line paints the dot. A chain of LineTo's meets in whole
  //   dots: round ends and round joints.
  TRect LineTo(int x, int y);

  // Box l..r-1 x t..b-1 spanned by the corners in either order (nothing when
  // l = r or t = b). The brush fills l+1..r-2 x t+1..b-2, then the pen draws
  // the closed path (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t) as four
  // LineTo's, centred on the box's edge. The pen position is neither used nor
  // moved.
  TRect Rectangle(int x1, int y1, int x2, int y2);

  // The ellipse inscribed in the same box (nothing when l = r or t = b), W =
  // r - l wide and H = b - t high. Its outline is a closed path made of one
  // quarter. In box coordinates, with a = W-1 and c = H-1, the quarter starts
  // at (a, H/2) with dx = 4c^2(1-a), dy = 4a^2(1 + c mod 2) and err = dx + dy
  // + a^2(c mod 2), and records points while x >= W/2: at each, with e2 =
  // 2 err, if e2 >= dx then x -= 1, dx += 8c^2, err += dx; then if e2 <= dy
  // then y += 1, dy += 8a^2, err += dy. Where its last point (x, y) has
  // y < H-1 (some boxes taller than wide), the quarter goes on straight down,
  // (x, y+1) .. (x, H-1). The path is the quarter, then the quarter mirrored
  // in x (W-1-x) in reverse order, mirrored in both, mirrored in y (H-1-y) in
  // reverse order, back to its first point; offset by (l, t), repeated points
  // dropped. It touches all four sides of the box and is symmetric about both
  // of its centre lines.
  // The brush fills each row strictly between the 1-px outline's leftmost and
  // rightmost pixels; then the pen draws each step of the path as a LineTo.
  // Boxes one or two pixels across are painted whole with the pen (a 1 x 1
  // box: nothing with a 1-px pen). The pen position is neither used nor
  // moved.
  TRect Ellipse(int x1, int y1, int x2, int y2);

  // The brush fills x1..x2-1 x y1..y2-1 (nothing when x2 <= x1 or y2 <= y1).
  // No outline; the pen position is neither used nor moved.
  TRect FillRect(int x1, int y1, int x2, int y2);
  TRect FillRect(const TRect& r) { return FillRect(r.Left, r.Top, r.Right, r.Bottom); }

  // Copies every pixel of `source` onto the surface, unscaled, its top-left
  // at (x, y), replacing what was there, and reports the area copied; an
  // empty source copies nothing. One shortcut makes the rubber-band step
  // cheap: when `source` is the latest copy taken of this bitmap (by
  // Assign), drawn back at (0, 0), and neither bitmap has changed since but
  // by drawing on this one, the two differ only where that drawing went, so
  // only that area is copied and reported (empty when nothing was drawn).
  // Either way the pixels are then those of a full copy.
  TRect Draw(int x, int y, const TBitmap& source);

 private:
  raster::Painter ShapePainter();

  raster::PixelStore& store_;
  TPoint penPos_;
  // The pen's dot for the current width and per-row buffers, kept so that
  // drawing allocates only when the width or the bitmap's height changes.
  std::unique_ptr<raster::Scratch> scratch_;
};

}  // namespace graphics
