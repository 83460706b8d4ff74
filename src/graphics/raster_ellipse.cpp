#include "graphics/raster_ellipse.h"

#include <algorithm>

namespace graphics::raster {

QuarterWalk::QuarterWalk(i64 width, i64 height) {
  const i128 a = width - 1, c = height - 1, p = (height - 1) % 2;
  x = width - 1;
  y = height / 2;
  halfW = width / 2;
  dx = 4 * c * c * (1 - a);
  dy = 4 * a * a * (1 + p);
  err = dx + dy + a * a * p;
  incX = 8 * c * c;
  incY = 8 * a * a;
}

void Q1Runs(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, RowRun* out) {
  for (i64 y = y0; y <= y1; ++y) out[y - y0] = {0, 1};
  QuarterWalk walk(width, height);
  while (!walk.Done() && walk.y <= y1) {
    if (walk.y >= y0) {
      RowRun& r = out[walk.y - y0];
      if (r.hi < r.lo) r.hi = walk.x;
      r.lo = walk.x;
    }
    walk.Step();
  }
  for (i64 y = y0; y <= y1; ++y) {
    RowRun& r = out[y - y0];
    if (r.hi < r.lo) continue;
    r.hi = std::clamp(r.hi, wx0 - 1, wx1 + 1);
    r.lo = std::clamp(r.lo, wx0 - 1, wx1 + 1);
  }
}

}  // namespace graphics::raster
