// The ellipse: the brush inside its 1-px outline, then the outline with the
// pen, given row by row. How the outline is found, by pen width:
// - 1 px: the outline's row runs themselves (from the quarter walk).
// - 2 .. 50: per row and half, the union of the pen's dots along the path,
//   from the dot's row table, by max-plus passes (shape_passes.h); the bumps
//   of the path's diagonal steps that stick out of that union come after
//   the rows.
// Only rows and columns near the raster are worked out.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/shape_line.h"
#include "graphics/shape_rectangle.h"
#include "graphics/shape_sink.h"

namespace graphics::raster {

// Buffers the ellipse keeps between operations, so that drawing allocates
// only when the pen width or the raster's height grows. Nothing in them
// carries meaning from one operation to the next.
struct EllipseScratch {
  // The first quarter's runs for the right half and, mirrored, the left.
  std::vector<Span> runsRight, runsLeft;
  // Wide pens, per half: the path's row extents, and the max-plus passes of
  // the dot over them (both as int32 arrays, for the vector instructions).
  std::vector<std::int32_t> pathLo[2], pathHi[2], foldLo[2], foldHi[2];
  // Wide pens, per half and raster row: the union of the dots; and the bumps
  // of diagonal steps that are painted on their own.
  std::vector<Span> unions[2];
  std::vector<RowSpan> loose;
};

// What a canvas keeps for its shapes.
struct Scratch {
  LineScratch line;
  EllipseScratch ellipse;
};

// The ellipse in a box of at least 3 columns, worked out near a raster of
// width x height: the spans of each row, and the loose bumps.
class EllipseRows {
 public:
  EllipseRows(Scratch& scratch, const Box& box, int w, i64 width, i64 height);

  // Rows First()..Last() of the raster carry spans (none when First() >
  // Last()).
  i64 First() const { return first_; }
  i64 Last() const { return last_; }
  // Row g's spans in painting order, the brush first: at most three.
  int Spans(i64 g, InkSpan out[3]) const;
  // Pen spans to paint after every row (wide pens only).
  const std::vector<RowSpan>& Loose() const { return scratch_.ellipse.loose; }

  struct Runs;

 private:
  void WideUnions(const Runs& runs);
  bool Halves(i64 g, Span& L, Span& R) const;

  Scratch& scratch_;
  Box box_;
  int w_;
  i64 first_ = 0, last_ = -1;
  i64 height_;
  i64 p0_ = 0, p1_ = -1;  // raster rows inside the box
  i64 f0_ = 0;            // the first quarter's row of runsRight[0]
  const Span* right_ = nullptr;
  const Span* left_ = nullptr;
};

// The ellipse (see TCanvas::Ellipse) with a pen of width w (1..50). Boxes
// one or two pixels across are the pen's rectangle outline, no brush.
template <ShapeSink Sink>
void EllipseShape(Sink& sink, Scratch& scratch, const Box& box, int w) {
  if (box.W() <= 2) {
    // The walk degenerates for boxes this narrow.
    RectangleShape(sink, scratch.line, box, w, false);
    return;
  }
  const EllipseRows rows(scratch, box, w, sink.Width(), sink.Height());
  for (i64 g = rows.First(); g <= rows.Last(); ++g) {
    InkSpan spans[3];
    sink.Row(g, spans, rows.Spans(g, spans));
  }
  for (const RowSpan& s : rows.Loose()) sink.Paint(s.y, s.x.lo, s.x.hi, Ink::Pen);
}

}  // namespace graphics::raster
