// The shapes built on the lines and the quarter walk: the wide segment, the
// rectangle's outline and the ellipse. Coordinates are full 64-bit values
// (every int input and its box fit), clipped only when painted.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/raster_ellipse.h"
#include "graphics/raster_line.h"
#include "graphics/span_painter.h"

namespace graphics::raster {

// Storage a canvas keeps between operations so that drawing allocates only
// when the pen width or the bitmap's height grows.
struct SpanAt {
  i64 y, x0, x1;
};

// Pens up to this width keep their whole dot (and its diagonal-step bumps)
// as a table; wider ones compute the dot's rows on the bitmap for each use,
// so memory never grows with the width.
inline constexpr int kMaxProfileWidth = 1 << 16;

// A wide dot's rows dy0.. relative to its centre (lo > hi: empty row).
struct DotRows {
  i64 dy0 = 0;
  std::vector<i64> lo, hi;
  std::vector<RowRun> runs;
};
void BuildDotRows(DotRows& out, int w, i64 dy0, i64 dy1);

struct Scratch {
  DotProfile dot;
  DotRows bigDot[2];
  std::vector<RowRun> runsRight, runsLeft;
  std::vector<i64> unionLo[2], unionHi[2];
  std::vector<std::int32_t> pathLo[2], pathHi[2], foldLo[2], foldHi[2];
  std::vector<SpanAt> loose;

  const DotProfile& Dot(int w) {
    if (dot.width != w) BuildDot(dot, w);
    return dot;
  }
};

// The wide segment P1 -> P2 (w >= 2): both dots and the body between them.
void WideLine(SpanPainter& painter, Scratch& scratch, int w, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color);

// The closed path (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t) drawn as
// four lines with the pen (w >= 1). Needs l < r and t < b.
void RectangleOutline(SpanPainter& painter, Scratch& scratch, int w, i64 l, i64 t, i64 r, i64 b, Pixel pen);

// The ellipse in the box l..r-1 x t..b-1 (l < r, t < b): brush inside the
// 1-px outline, then the outline with the pen of width w >= 1. Cost: about
// the bitmap's rows times the pen width, plus logarithmic searches, for pens
// up to kMaxProfileWidth; wider pens draw the path's steps within the pen's
// reach of the bitmap one by one, so their cost grows with that stretch of
// the path (none when it stays out of reach).
void EllipseShape(SpanPainter& painter, Scratch& scratch, int w, i64 l, i64 t, i64 r, i64 b, Pixel pen,
                  Pixel brush);

}  // namespace graphics::raster
