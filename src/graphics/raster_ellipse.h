// The ellipse's quarter walk and what the rasterizer asks of it.
//
// For a W x H box (local coordinates 0..W-1 x 0..H-1) the quarter starts at
// (W-1, H/2) and steps by (-1, 0), (0, +1) or (-1, +1) while x >= W/2; the
// other three quarters are its mirror images. The walk's state is a pure
// function of the position, which lets the rasterizer enter it anywhere
// without walking from the start (see Q1Runs).
#pragma once

#include <cstdint>

#include "graphics/raster_util.h"

namespace graphics::raster {

// The incremental walk itself, exactly as the outline rule states it. Valid
// for boxes up to 2^32 - 1 on each axis: every quantity it keeps stays far
// inside 128 bits along the path.
struct QuarterWalk {
  QuarterWalk(i64 width, i64 height);

  i64 x, y;        // current point
  i64 halfW;       // the walk records points while x >= halfW
  i128 dx, dy, err;
  i128 incX, incY;  // 8c^2, 8a^2

  bool Done() const { return x < halfW; }
  // One step; returns 0 for a move in x only, 1 for y only, 2 for both.
  int Step() {
    work::Steps();
    const i128 e2 = 2 * err;
    int moved = 0;
    if (e2 >= dx) {
      --x;
      dx += incX;
      err += dx;
      moved = 1;
    }
    if (e2 <= dy) {
      ++y;
      dy += incY;
      err += dy;
      moved += 2;
    }
    return moved;
  }
};

// The walk at the quarter's first point with x <= X and y >= Y, entered
// without walking from the start; Done() when the quarter ends before.
QuarterWalk EnterQuarter(i64 width, i64 height, i64 X, i64 Y);

// The first quarter's points, row by row: for each local row y, the largest
// and smallest x of the quarter's points on that row ("the run"). Rows the
// quarter never reaches get hi < lo.
//
// Only rows y0..y1 are asked for, and each run end is only needed exactly
// inside the column window [wx0, wx1]; an end outside it is reported as
// wx0 - 1 or wx1 + 1 (which side is exact). The cost is bounded by the rows
// asked for plus the window's width, plus logarithmic searches, whatever the
// box's size. Quarters of at most `shortWalk` steps are simply walked from
// their start (tests pass 0 to exercise the entry on small boxes).
struct RowRun {
  i64 hi, lo;  // largest and smallest x of the quarter on that row
};
inline constexpr i64 kShortWalk = 4096;
void Q1Runs(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, RowRun* out, i64 shortWalk = kShortWalk);

}  // namespace graphics::raster
