/*
 * Walks an ellipse's quarter from its rightmost point and cuts the path into one column run per
 * row, written out whenever the walk changes row.
 */
#include "graphics/shape_quarter.h"

namespace graphics::raster {

QuarterWalk::QuarterWalk(i64 width, i64 height) {
  const i64 a = width - 1, c = height - 1, p = (height - 1) % 2;
  x = width - 1;
  y = height / 2;
  halfW = width / 2;
  lastRow = height - 1;
  dx = 4 * c * c * (1 - a);
  dy = 4 * a * a * (1 + p);
  err = dx + dy + a * a * p;
  incX = 8 * c * c;
  incY = 8 * a * a;
}

void Q1Runs(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, Span* out) {
  work::Steps(std::uint64_t(y1 - y0 + 1));
  for (i64 y = y0; y <= y1; ++y) out[y - y0] = {};
  const i64 lowX = wx0 - 1, highX = wx1 + 1;
  QuarterWalk walk(width, height);
  // Each row's first point is its rightmost, its last the leftmost.
  i64 row = walk.y, hi = walk.x, lo = walk.x;
  auto record = [&] {
    if (row >= y0 && row <= y1) out[row - y0] = {std::clamp(lo, lowX, highX), std::clamp(hi, lowX, highX)};
  };
  // A 5 x 5 box walks (4,2), (4,3), (3,4), (2,4), giving runs 4..4, 4..4 and 2..3.
  for (walk.Step(); !walk.Done(); walk.Step()) {
    if (walk.y != row) {
      record();
      if (walk.y > y1) return;
      row = walk.y, hi = walk.x;
    }
    lo = walk.x;
  }
  // The last row has no later row change to write it out.
  record();
}

}  // namespace graphics::raster
