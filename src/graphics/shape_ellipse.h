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
  // Row g's spans, apart and in column order: at most three.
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

// Inline: called for every row.
// The left and right halves of the 1-px outline on raster row g, in raster
// columns; false when g is not one of the box's rows or either half has no
// run there.
inline bool EllipseRows::Halves(i64 g, Span& L, Span& R) const {
  if (g < p0_ || g > p1_) return false;
  const i64 y = g - box_.t;
  const std::size_t k = std::size_t(std::max(y, box_.H() - 1 - y) - f0_);
  const Span& r = right_[k];
  const Span& m = left_[k];
  if (r.Empty() || m.Empty()) return false;
  L = {box_.r - 1 - m.hi, box_.r - 1 - m.lo};
  R = {box_.l + r.lo, box_.l + r.hi};
  return true;
}

inline int EllipseRows::Spans(i64 g, InkSpan out[3]) const {
  work::Steps();
  Span outerL, outerR;
  const bool inside = Halves(g, outerL, outerR);
  int n = 0;
  if (w_ <= 1) {
    if (!inside) return 0;
    if (outerL.hi + 1 >= outerR.lo) {
      out[n++] = {{outerL.lo, outerR.hi}, Ink::Pen};
    } else {
      out[n++] = {outerL, Ink::Pen};
      out[n++] = {{outerL.hi + 1, outerR.lo - 1}, Ink::Brush};
      out[n++] = {outerR, Ink::Pen};
    }
    return n;
  }
  const Span L = scratch_.ellipse.unions[0][std::size_t(g)], R = scratch_.ellipse.unions[1][std::size_t(g)];
  if (!L.Empty() && !R.Empty() && R.lo <= L.hi + 1 && L.lo <= R.hi + 1) {
    out[n++] = {{std::min(L.lo, R.lo), std::max(L.hi, R.hi)}, Ink::Pen};  // the halves meet
    return n;
  }
  if (!L.Empty()) out[n++] = {L, Ink::Pen};
  if (inside) {
    // The brush fills strictly inside the 1-px outline; what the pen
    // covers is painted by the pen only.
    Span brush{outerL.lo + 1, outerR.hi - 1};
    if (!L.Empty()) brush.lo = std::max(brush.lo, L.hi + 1);
    if (!R.Empty()) brush.hi = std::min(brush.hi, R.lo - 1);
    if (!brush.Empty()) out[n++] = {brush, Ink::Brush};
  }
  if (!R.Empty()) out[n++] = {R, Ink::Pen};
  return n;
}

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
