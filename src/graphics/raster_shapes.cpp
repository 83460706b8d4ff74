#include "graphics/raster_shapes.h"

#include <algorithm>

namespace graphics::raster {

namespace {

// Paints the union of up to n spans of one row, each pixel once.
void PaintUnion(SpanPainter& painter, i64 y, Span* iv, int n, Pixel color) {
  for (int i = 1; i < n; ++i) {  // a handful of spans
    for (int j = i; j > 0 && iv[j].lo < iv[j - 1].lo; --j) std::swap(iv[j], iv[j - 1]);
  }
  int i = 0;
  while (i < n) {
    i64 lo = iv[i].lo, hi = iv[i].hi;
    for (++i; i < n && iv[i].lo <= hi + 1; ++i) hi = std::max(hi, iv[i].hi);
    painter.Paint(y, lo, hi, color);
  }
}

// The rows of a wide segment: `slice(end, y)` gives the dot of end 0 (P1) or
// 1 (P2) on row y relative to its centre, empty when it misses it.
template <typename Slice>
void WideRows(SpanPainter& painter, int w, i64 x1, i64 y1, i64 x2, i64 y2, i64 first, i64 last, Pixel color,
              Slice slice) {
  const i64 half = w / 2;
  const bool hasBody = x1 != x2 || y1 != y2;
  BodyRows body(x1, y1, x2, y2, w, first, last);
  // Rows no dot reaches and where the body is bounded by its long sides
  // alone are painted in one stretch.
  const i64 dotTop = std::min(y1, y2) + (w - 1) / 2, dotBottom = std::max(y1, y2) - half;
  const i64 fast0 = std::max(body.FastFirst(), dotTop + 1), fast1 = std::min(body.FastLast(), dotBottom - 1);
  for (i64 y = first; y <= last; ++y) {
    work::Steps();
    if (hasBody && y == fast0 && fast0 <= fast1) {
      body.PaintFast(painter, fast1, color);
      y = fast1;
      continue;
    }
    Span iv[4];
    int n = 0;
    if (const Span d = slice(0, y); !d.Empty()) iv[n++] = {x1 + d.lo, x1 + d.hi};
    if (hasBody) {
      if (const Span d = slice(1, y); !d.Empty()) iv[n++] = {x2 + d.lo, x2 + d.hi};
      n += body.Next(iv + n);
    }
    PaintUnion(painter, y, iv, n, color);
  }
}

}  // namespace

void BuildDotRows(DotRows& out, int w, i64 dy0, i64 dy1) {
  const i64 half = w / 2;
  out.dy0 = dy0;
  out.rows.assign(std::size_t(dy1 - dy0 + 1), Span{});
  const i64 r0 = std::max<i64>(dy0 + half, 0), r1 = std::min<i64>(dy1 + half, w - 1);
  if (r0 > r1) return;
  i64 f0, f1;
  FoldRange(r0, r1, w - 1, f0, f1);
  out.runs.resize(std::size_t(f1 - f0 + 1));
  // The whole quarter as window: every run end exact (the walk leaps along
  // long rows, so this costs about the rows asked for).
  Q1Runs(w, w, f0, f1, w / 2, w - 1, out.runs.data());
  for (i64 r = r0; r <= r1; ++r) {
    work::Steps();
    const Span& run = out.runs[std::size_t(std::max(r, w - 1 - r) - f0)];
    if (run.Empty()) continue;
    out.rows[std::size_t(r - half - dy0)] = {(w - 1 - run.hi) - half, run.hi - half};
  }
}

void WideLine(SpanPainter& painter, LineScratch& scratch, int w, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color) {
  const i64 half = w / 2;
  const i64 first = std::max<i64>(std::min(y1, y2) - half, 0);
  const i64 last = std::min<i64>(std::max(y1, y2) + (w - 1) / 2, painter.Height() - 1);
  if (first > last) return;
  if (w <= kMaxProfileWidth) {
    const DotProfile& dot = scratch.Dot(w);
    WideRows(painter, w, x1, y1, x2, y2, first, last, color, [&](int end, i64 y) {
      const i64 k = y - (end == 0 ? y1 : y2) + half;
      if (k < 0 || k >= w) return Span{};
      return Span{dot.lo[std::size_t(k)], dot.hi[std::size_t(k)]};
    });
    return;
  }
  DotRows& d1 = scratch.bigDot[0];
  DotRows& d2 = scratch.bigDot[1];
  BuildDotRows(d1, w, first - y1, last - y1);
  BuildDotRows(d2, w, first - y2, last - y2);
  WideRows(painter, w, x1, y1, x2, y2, first, last, color, [&](int end, i64 y) {
    const DotRows& d = end == 0 ? d1 : d2;
    return d.rows[std::size_t(y - (end == 0 ? y1 : y2) - d.dy0)];
  });
}

void RectangleOutline(SpanPainter& painter, LineScratch& scratch, const Box64& box, int w, Pixel pen) {
  const i64 l = box.l, t = box.t, r = box.r, b = box.b;
  const i64 px[5] = {l, r - 1, r - 1, l, l};
  const i64 py[5] = {t, t, b - 1, b - 1, t};
  if (w <= 1) {
    for (int i = 0; i < 4; ++i) ThinLine(painter, px[i], py[i], px[i + 1], py[i + 1], pen);
    return;
  }
  for (int i = 0; i < 4; ++i) WideLine(painter, scratch, w, px[i], py[i], px[i + 1], py[i + 1], pen);
}

void RectangleShape(SpanPainter& painter, LineScratch& scratch, const Box64& box, const Style& style) {
  const i64 l = box.l, t = box.t, r = box.r, b = box.b;
  const int w = style.w;
  // The brush fills l+1..r-2 x t+1..b-2, but a wide pen's straight bodies
  // then cover a band w pixels wide along each edge; those pixels end up
  // the pen's, so the brush skips them.
  const i64 inner = w >= 2 ? i64(w) - w / 2 : 1;  // first column/row past a body, from the edge
  const i64 outer = w >= 2 ? i64(w / 2) + 1 : 1;  // from the far edge
  const i64 fx0 = l + std::max<i64>(1, inner), fx1 = r - 1 - std::max<i64>(1, outer);
  const i64 y0 = std::max<i64>(t + std::max<i64>(1, inner), 0);
  const i64 y1 = std::min<i64>(b - 1 - std::max<i64>(1, outer), painter.Height() - 1);
  // Row by row, the owed restore (if any) except what the rectangle paints
  // over, then the brush: the row is still in cache when the brush reaches
  // it. When the box is at least 2 x 2 the four sides have bodies (a 1-px
  // pen's lines cover the border), and with the brush they cover every pixel
  // of l-half..r-1+down on rows t..b-1, and l..r-1 on the rows the top and
  // bottom bodies add above and below.
  const i64 half = w / 2, down = (w - 1) / 2;
  const bool covered = r - l >= 2 && b - t >= 2;
  const i64 last = std::min<i64>(painter.Height() - 1, std::max(y1, b - 1 + down));
  for (i64 y = std::min<i64>(y0, std::max<i64>(t - half, 0)); y <= last; ++y) {
    i64 keep0 = 1, keep1 = 0;
    if (covered && y >= t && y < b) {
      keep0 = l - half, keep1 = r - 1 + down;
    } else if (covered && y >= t - half && y <= b - 1 + down) {
      keep0 = l, keep1 = r - 1;
    }
    painter.PayRow(y, keep0, keep1);
    if (y >= y0 && y <= y1) painter.Brush(y, fx0, fx1, style.brush);
  }
  RectangleOutline(painter, scratch, box, w, style.pen);
}

}  // namespace graphics::raster
