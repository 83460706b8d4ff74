// The shapes built on the lines and the quarter walk: the wide segment, the
// rectangle and the ellipse. Coordinates are full 64-bit values (every int
// input and its box fit), clipped only when painted.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/raster_ellipse.h"
#include "graphics/raster_line.h"
#include "graphics/span_painter.h"

namespace graphics::raster {

// The box l..r-1 x t..b-1 of a rectangle or an ellipse; l < r and t < b.
struct Box64 {
  i64 l, t, r, b;
  i64 W() const { return r - l; }
  i64 H() const { return b - t; }
};

// What a rectangle or an ellipse is painted with: the pen's width (>= 1) and
// colour, and the brush's colour.
struct Style {
  int w;
  Pixel pen;
  Pixel brush;
};

// Pens up to this width keep their whole dot (and its diagonal-step bumps)
// as a table, 8 bytes a row; wider ones compute the dot's rows on the bitmap
// for each use, so memory never grows with the width. 2^16 rows keep the
// table within half a megabyte, far above the program's pens (1..50).
inline constexpr int kMaxProfileWidth = 1 << 16;

// Rows dy0.. of the dot of width w relative to its centre (an empty span
// where the dot has no pixel), computed for pens wider than the table.
struct DotRows {
  i64 dy0 = 0;
  std::vector<Span> rows;
  std::vector<Span> runs;  // the quarter's runs they are made from
};
void BuildDotRows(DotRows& out, int w, i64 dy0, i64 dy1);

// Storage a canvas keeps between operations, so that drawing allocates only
// when the pen width or the bitmap's height grows. Nothing in it carries
// meaning from one operation to the next except the dot table, which is
// rebuilt whenever the width changes.
//
// Who may touch what: the line's buffers belong to WideLine (the rectangle's
// outline and the ellipse draw through it, and the wide-pen ellipse reads the
// dot table); the ellipse's buffers belong to EllipseShape, which keeps its
// runs in them while it calls WideLine for pens wider than the table. So
// WideLine never touches the ellipse's buffers.
struct LineScratch {
  DotProfile dot;     // the dot of the latest width up to kMaxProfileWidth
  DotRows bigDot[2];  // the two ends' dot rows, for wider pens

  const DotProfile& Dot(int w) {
    if (dot.width != w) BuildDot(dot, w);
    return dot;
  }
};
struct EllipseScratch {
  // The first quarter's runs for the right half and, mirrored, the left.
  std::vector<Span> runsRight, runsLeft;
  // Wide pens, per half: the path's row extents, and the max-plus passes of
  // the dot over them (both as int32 arrays, for the vector instructions).
  std::vector<std::int32_t> pathLo[2], pathHi[2], foldLo[2], foldHi[2];
  // Wide pens, per half and bitmap row: the union of the dots; and the bumps
  // of diagonal steps that are painted on their own.
  std::vector<Span> unions[2];
  std::vector<RowSpan> loose;
};
struct Scratch {
  LineScratch line;
  EllipseScratch ellipse;
};

// The wide segment P1 -> P2 (w >= 2): both dots and the body between them.
void WideLine(SpanPainter& painter, LineScratch& scratch, int w, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color);

// The closed path (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t) drawn as
// four lines with a pen of width w >= 1.
void RectangleOutline(SpanPainter& painter, LineScratch& scratch, const Box64& box, int w, Pixel pen);

// The rectangle (see TCanvas::Rectangle): the brush inside, the outline over
// it. Pays the painter's debt row by row, leaving out what it paints over.
void RectangleShape(SpanPainter& painter, LineScratch& scratch, const Box64& box, const Style& style);

// The ellipse (see TCanvas::Ellipse): the brush inside the 1-px outline, then
// the outline with the pen. Pays the painter's debt row by row, leaving out
// what it paints over. Cost: about the bitmap's rows times the pen width,
// plus logarithmic searches, for pens up to kMaxProfileWidth; wider pens
// draw the path's steps within the pen's reach of the bitmap one by one, so
// their cost grows with that stretch of the path (none when it stays out of
// reach).
void EllipseShape(SpanPainter& painter, Scratch& scratch, const Box64& box, const Style& style);

}  // namespace graphics::raster
