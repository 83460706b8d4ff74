// The rectangle: its brush inside, and the outline the pen draws along the
// box's edge, given row by row.
#pragma once

#include <algorithm>

#include "graphics/check.h"
#include "graphics/geometry.h"
#include "graphics/shape_line.h"
#include "graphics/shape_sink.h"

namespace graphics::raster {

// The pen's spans on row y of the closed path (l,t) -> (r-1,t) -> (r-1,b-1)
// -> (l,b-1) -> (l,t), drawn as four lines with a pen of width w, merged,
// in column order; returns how many (at most 8). With a 1-px pen the path
// covers the box's border (a 1 x 1 box: nothing). A wider pen's four
// segments are each their two end dots and, unless the segment has no
// length, its straight body: w rows across a horizontal side, w columns
// across a vertical one (odd widths centred, even ones one more toward -x /
// -y).
inline int RectanglePenRow(const Box& box, int w, const DotProfile* dot, i64 y, Span out[8]) {
  const i64 l = box.l, t = box.t, r1 = box.r - 1, b1 = box.b - 1;
  int n = 0;
  if (w <= 1) {
    if (y < t || y > b1 || (l == r1 && t == b1)) return 0;
    if (y == t || y == b1) {
      out[n++] = {l, r1};
    } else {
      out[n++] = {l, l};
      out[n++] = {r1, r1};
    }
    return MergeSpans(out, n);
  }
  const i64 half = w / 2, down = (w - 1) / 2;
  for (const i64 cy : {t, b1}) {
    out[n++] = dot->On(l, cy, y);
    out[n++] = dot->On(r1, cy, y);
    if (l != r1 && y >= cy - half && y <= cy + down) out[n++] = {l, r1};
  }
  if (t != b1 && y >= t && y <= b1) {
    out[n++] = {l - half, l + down};
    out[n++] = {r1 - half, r1 + down};
  }
  return MergeSpans(out, n);
}

// The rectangle (see TCanvas::Rectangle): per row, the brush over
// l+1..r-2 x t+1..b-2 less the pen's bands along the edges (those pixels
// end up the pen's), then the pen's spans. With `brush` false (the ellipse
// of a box one or two pixels across), the outline alone.
template <ShapeSink Sink>
void RectangleShape(Sink& sink, LineScratch& scratch, const Box& box, int w, bool brush = true) {
  const DotProfile* dot = w >= 2 ? &scratch.Dot(w) : nullptr;
  const i64 half = w >= 2 ? w / 2 : 0, down = w >= 2 ? (w - 1) / 2 : 0;
  const i64 fx0 = box.l + down + 1, fx1 = box.r - 2 - half;
  const i64 first = std::max<i64>(box.t - half, 0), last = std::min<i64>(box.b - 1 + down, sink.Height() - 1);
  // Between the top and the bottom pen bands every row is the same: the
  // two sides' bands and the brush between them (l+1..r-2 x t+1..b-2 less
  // the bands). The brush has no other rows.
  const i64 mid0 = std::max(first, box.t + down + 1), mid1 = std::min(last, box.b - 2 - half);
  for (i64 y = first; y <= last; ++y) {
    Span pen[8];
    const int m = RectanglePenRow(box, w, dot, y, pen);
    InkSpan spans[kMaxRowSpans];
    int n = 0;
    for (int i = 0; i < m; ++i) spans[n++] = {pen[i], Ink::Pen};
    if (y == mid0 && mid0 <= mid1) {
      // The brush between the two sides, the same on every row.
      if (brush && fx0 <= fx1) {
        SKETCHPAD_CHECK(n == 2 && pen[0].hi < fx0 && fx1 < pen[1].lo);
        spans[2] = spans[1];
        spans[1] = {{fx0, fx1}, Ink::Brush};
        n = 3;
      }
      work::Steps();
      sink.Rows(mid0, mid1, spans, n);
      y = mid1;
      continue;
    }
    work::Steps();
    sink.Row(y, spans, n);
  }
}

}  // namespace graphics::raster
