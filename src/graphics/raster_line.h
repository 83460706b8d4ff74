// Lines: the 1-px line and the wide pen (its dot and the body of a wide
// segment).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/span_painter.h"

namespace graphics::raster {

// Paints the 1-px line from (x1, y1) toward (x2, y2): max(|dx|, |dy|) pixels,
// the start painted, the end not. Along the major axis one pixel per step; the
// minor coordinate is the exact line value rounded to nearest, ties to the
// smaller coordinate. Only the steps whose pixels are on the raster are
// visited; the first one is found with exact 128-bit arithmetic.
void ThinLine(SpanPainter& painter, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color);

// The pen's dot of width w >= 2 (see TCanvas::LineTo for its shape): for
// each of its w rows, the columns it covers relative to its centre. Row k is
// dy = k - w/2; no row is empty. Kept as two arrays rather than spans, since
// the wide ellipse adds them to whole columns of a table at once.
struct DotProfile {
  int width = 0;
  std::vector<std::int32_t> lo;
  std::vector<std::int32_t> hi;
  // Extra pixels of a unit diagonal step's body that neither dot covers, as
  // spans on rows dy relative to the step's upper end: index 0 for a step
  // toward (+1, +1), index 1 for a step toward (-1, +1).
  std::vector<RowSpan> extras[2];
};

// Rebuilds `dot` for width w >= 2 (reusing its storage). O(w) time.
void BuildDot(DotProfile& dot, int w);

// Walks the rows of a wide segment's body from top to bottom, giving each
// row's covered columns. Exact for any int end points.
class BodyRows {
 public:
  // Rows first..last (clipped by the caller) of the body of P1 -> P2 (not
  // both equal), pen width w >= 2.
  BodyRows(i64 x1, i64 y1, i64 x2, i64 y2, int w, i64 first, i64 last);
  // The span(s) of the current row (starting at `first`), then advance.
  // Returns the number of spans written (0..2).
  int Next(Span out[2]);

  // The rows (clipped as given) whose body is one span bounded by the two
  // long sides alone (or a fixed span for axis-aligned segments);
  // empty when FastFirst() > FastLast().
  i64 FastFirst() const { return fastFirst_; }
  i64 FastLast() const { return fastLast_; }
  // Paints the current row through row yEnd of that stretch, then continues
  // after it.
  void PaintFast(SpanPainter& painter, i64 yEnd, Pixel color);

 private:
  struct Edge {
    i64 first = 1, last = 0;  // active rows, inclusive
    i64 x = 0;                // ceil of the crossing on the current row
    i64 resid = 0;            // numerator - x*den, in (-den, 0]
    i64 den = 1, stepQ = 0, stepR = 0;
    void Init(i64 xa, i64 ya, i64 xb, i64 yb, i64 rowFirst, i64 rowLast);
    void Advance() {
      // Branch-free: the carry pattern of a slanted edge is irregular.
      resid += stepR;
      const i64 carry = -static_cast<i64>(resid > 0);
      x += stepQ - carry;
      resid -= den & carry;
    }
  };
  enum class Kind { Horizontal, Vertical, Slanted } kind_;
  i64 top_ = 0, bottom_ = -1;  // body rows, inclusive, before clipping
  i64 row_ = 0;
  i64 left_ = 0, right_ = 0;  // for the axis-aligned kinds
  Edge edges_[4];
  i64 fastFirst_ = 1, fastLast_ = 0;
  int leftEdge_ = 1, rightEdge_ = 3;  // the long sides, in column order
};

}  // namespace graphics::raster
