// The ellipse's quarter: the path every ellipse and every pen dot is made of.
//
// For a W x H box (local coordinates 0..W-1 x 0..H-1) the quarter starts at
// (W-1, H/2) and steps by (-1, 0), (0, +1) or (-1, +1) while x >= W/2; the
// other three quarters are its mirror images. In some boxes taller than wide
// the walk leaves x >= W/2 before it reaches the bottom row; the quarter then
// goes on straight down from the walk's last point (x, y): (x, y + 1) ..
// (x, H - 1), so that every ellipse reaches both ends of its box.
//
// Boxes are at most 65,536 pixels on a side (the domain's two ends, see
// geometry.h), so a quarter has at most W/2 + H/2 <= 65,536 points and is
// always walked from its start.
#pragma once

#include <algorithm>

#include "graphics/geometry.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

// The quarter, point by point: the incremental walk, then the straight tail
// where the walk stops above the bottom row. With a = W-1 and c = H-1 both
// below 2^16, |dx| <= 4c^2 a and |dy| <= 8a^2 c/2 stay below 2^51 along the
// path, err lies between them (below 2^52), and e2 = 2 err below 2^53.
struct QuarterWalk {
  QuarterWalk(i64 width, i64 height);

  i64 x, y;     // current point
  i64 halfW;    // the walk records points while x >= halfW
  i64 lastRow;  // H - 1, where the quarter ends
  i64 dx, dy, err;
  i64 incX, incY;     // 8c^2, 8a^2
  bool tail = false;  // on the straight stretch below the walk (dx, dy, err unused)

  bool Done() const { return x < halfW; }
  void Step() {
    work::Steps();
    if (tail) {
      if (y < lastRow) {
        ++y;
      } else {
        x = halfW - 1;  // past the bottom row: done
      }
      return;
    }
    const i64 fromX = x, fromY = y;
    const i64 e2 = 2 * err;
    if (e2 >= dx) {
      --x;
      dx += incX;
      err += dx;
    }
    if (e2 <= dy) {
      ++y;
      dy += incY;
      err += dy;
    }
    if (x < halfW && fromY < lastRow) {
      // Onto the straight tail, below the walk's last point.
      tail = true;
      x = fromX;
      y = fromY + 1;
    }
  }
};

// The rows v0..v1 folded by v -> max(v, m - v) (the mirror image of a row
// of a box of H rows is m - v with m = H - 1): the interval f0..f1.
inline void FoldRange(i64 v0, i64 v1, i64 m, i64& f0, i64& f1) {
  auto fold = [m](i64 v) { return std::max(v, m - v); };
  const i64 c = FloorDiv(m + 1, 2);  // smallest v with v >= m - v
  f0 = (v0 <= c && v1 >= c) ? fold(c) : std::min(fold(v0), fold(v1));
  f1 = std::max(fold(v0), fold(v1));
}

// The first quarter's points, row by row: for each local row y, the columns
// lo..hi from the smallest to the largest x of the quarter's points on that
// row ("the run"). Rows the quarter never reaches (above H/2, below H-1) are
// empty.
//
// Only rows y0..y1 are asked for (out[0] is row y0), and each run end is
// only needed exactly inside the column window [wx0, wx1]; an end outside it
// is reported as wx0 - 1 or wx1 + 1 (which side is exact). The walk stops
// below row y1: at most W/2 + H/2 steps.
void Q1Runs(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, Span* out);

}  // namespace graphics::raster
