// A slow, obviously correct rasterizer of the drawing surface's primitives,
// kept beside the tests so the fast canvas can be checked on inputs no
// reference picture covers.
//
// Every shape is computed whole, in 64-bit coordinates, straight from the
// per-pixel rules canvas.h states, as a union of row spans, sharing no code
// with the canvas. Only
// painting a shape onto a raster drops what falls off it; nothing is clipped
// or culled while a shape is being computed (the one exception, wide ellipse
// outlines, skips path steps whose every pixel is provably off the raster; see
// Surface::Ellipse). Nothing here is tuned for speed: a shape costs time and
// memory in proportion to its full size.
//
// Domain: coordinates and box corners within +-kMaxCoord, pen widths within
// 1..kMaxPenWidth (below 1 draws as 1). That keeps every intermediate product
// far inside 64 bits; inputs outside it throw std::invalid_argument.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/color.h"

namespace reference {

using Coord = std::int64_t;
inline constexpr Coord kMaxCoord = Coord{1} << 17;
inline constexpr int kMaxPenWidth = 1000;

struct Point {
  Coord x = 0;
  Coord y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// The pixels x0..x1 (inclusive) of row y; x0 <= x1.
struct Span {
  Coord y = 0;
  Coord x0 = 0;
  Coord x1 = 0;
};

// A set of pixels as a union of spans. Spans may overlap and come in any order.
using Shape = std::vector<Span>;

// Half-open bounding box of a shape's pixels that lie on a width x height
// raster; empty (all zero) when none does.
struct Box {
  Coord left = 0;
  Coord top = 0;
  Coord right = 0;
  Coord bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
Box BoundsOnRaster(const Shape& shape, int width, int height);
// Whether (x, y) is one of the shape's pixels.
bool Contains(const Shape& shape, Coord x, Coord y);

// The 1-px line from `from` towards `to`: max(|dx|, |dy|) pixels, `from`
// included, `to` excluded; the minor coordinate is the exact line value
// rounded to nearest with ties to the smaller coordinate.
std::vector<Point> ThinLine(Point from, Point to);
// The same pixels added at the end of `pixels`.
void AppendThinLine(Point from, Point to, std::vector<Point>& pixels);

// The pen's dot of width w >= 2 centred at c: what a 1-px ellipse with a brush
// of the pen's colour paints in the w x w box (c.x - w/2, c.y - w/2, +w, +w).
Shape PenDot(Point c, int width);

// The body of a wide segment (width >= 2), without its end dots: whole-pixel
// half-widths across the segment, pixels taken by a half-open scan of the
// quadrilateral.
Shape WideBody(Point from, Point to, int width);

// Everything one LineTo paints with a pen of that width (width <= 1: thin).
Shape Line(Point from, Point to, int width);

// The incremental quarter walk of a W x H box (W, H >= 3) in box
// coordinates: the points it records from (W-1, H/2) while x >= W/2. In some
// boxes taller than wide it stops above the bottom row.
std::vector<Point> EllipseWalk(Coord W, Coord H);

// The closed outline path of the ellipse inscribed in the box with corners
// (x1, y1), (x2, y2) in any order: the quarter walk, continued straight down
// to the bottom row where it stopped above it, mirrored four ways, offset to
// the box, consecutive repeats dropped, ending on its first point. Empty for
// a box 0 wide or high. A box 1 or 2 across in either direction is too thin
// for the walk and gives the rectangle's path instead.
std::vector<Point> EllipsePath(Coord x1, Coord y1, Coord x2, Coord y2);

// What an ellipse paints, in painting order: the brush's part, then the pen's.
struct EllipseParts {
  Shape fill;
  Shape outline;
};
// The ellipse in the box (corners in any order) with a pen of `width`. When
// `keep` is given, the wide outline's path steps whose pixels all lie
// outside it are skipped (the rest is unchanged).
EllipseParts EllipseShapes(Coord x1, Coord y1, Coord x2, Coord y2, int width, const Box* keep = nullptr);

// A raster with a pen, a brush and a pen position, drawing by the rules above.
// Colours are final pixels (0xFFRRGGBB); no colour resolution happens here.
// Each operation returns the pixels it painted, unclipped (a shape that falls
// partly or wholly off the raster still lists those pixels), except that a
// wide ellipse outline leaves out path steps that cannot reach the raster.
class Surface {
 public:
  Surface(int width, int height, graphics::Pixel fill = 0xFF000000u);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<graphics::Pixel>& Pixels() const { return pixels_; }
  std::vector<graphics::Pixel>& MutablePixels() { return pixels_; }
  graphics::Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  graphics::Pixel pen = 0xFF000000u;
  int penWidth = 1;
  graphics::Pixel brush = 0xFFFFFFFFu;
  Point pos;

  void MoveTo(Coord x, Coord y) { pos = {x, y}; }
  Shape LineTo(Coord x, Coord y);
  Shape Rectangle(Coord x1, Coord y1, Coord x2, Coord y2);
  Shape Ellipse(Coord x1, Coord y1, Coord x2, Coord y2);
  Shape FillRect(Coord x1, Coord y1, Coord x2, Coord y2);
  // Copies a sw x sh raster (rows top to bottom, no padding) with its
  // top-left at (x, y).
  Shape Draw(Coord x, Coord y, const graphics::Pixel* source, int sw, int sh);

 private:
  void Paint(const Shape& shape, graphics::Pixel colour);

  int width_;
  int height_;
  std::vector<graphics::Pixel> pixels_;
};

}  // namespace reference
