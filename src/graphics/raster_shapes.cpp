#include "graphics/raster_shapes.h"

#include <algorithm>
#include <limits>

namespace graphics::raster {

namespace {

constexpr i64 kNoLo = std::numeric_limits<i64>::max() / 4;
constexpr i64 kNoHi = -kNoLo;

// Paints the union of up to n intervals of one row, each pixel once.
void PaintUnion(SpanPainter& painter, i64 y, Interval* iv, int n, Pixel color) {
  for (int i = 1; i < n; ++i) {  // a handful of intervals
    for (int j = i; j > 0 && iv[j].lo < iv[j - 1].lo; --j) std::swap(iv[j], iv[j - 1]);
  }
  int i = 0;
  while (i < n) {
    i64 lo = iv[i].lo, hi = iv[i].hi;
    for (++i; i < n && iv[i].lo <= hi + 1; ++i) hi = std::max(hi, iv[i].hi);
    painter.Span(y, lo, hi, color);
  }
}

}  // namespace

void WideLine(SpanPainter& painter, const DotProfile& dot, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color) {
  const int w = dot.width;
  const i64 half = w / 2;
  const i64 first = std::max<i64>(std::min(y1, y2) - half, 0);
  const i64 last = std::min<i64>(std::max(y1, y2) + (w - 1) / 2, painter.Height() - 1);
  if (first > last) return;
  const bool hasBody = x1 != x2 || y1 != y2;
  BodyRows body(x1, y1, x2, y2, w, first, last);
  for (i64 y = first; y <= last; ++y) {
    Interval iv[4];
    int n = 0;
    const i64 k1 = y - y1 + half, k2 = y - y2 + half;
    if (k1 >= 0 && k1 < w && dot.lo[k1] <= dot.hi[k1]) iv[n++] = {x1 + dot.lo[k1], x1 + dot.hi[k1]};
    if (hasBody && k2 >= 0 && k2 < w && dot.lo[k2] <= dot.hi[k2]) iv[n++] = {x2 + dot.lo[k2], x2 + dot.hi[k2]};
    if (hasBody) n += body.Next(iv + n);
    PaintUnion(painter, y, iv, n, color);
  }
}

void RectangleOutline(SpanPainter& painter, Scratch& scratch, int w, i64 l, i64 t, i64 r, i64 b, Pixel pen) {
  const i64 px[5] = {l, r - 1, r - 1, l, l};
  const i64 py[5] = {t, t, b - 1, b - 1, t};
  if (w <= 1) {
    for (int i = 0; i < 4; ++i) ThinLine(painter, px[i], py[i], px[i + 1], py[i + 1], pen);
    return;
  }
  const DotProfile& dot = scratch.Dot(w);
  for (int i = 0; i < 4; ++i) WideLine(painter, dot, px[i], py[i], px[i + 1], py[i + 1], pen);
}

void EllipseShape(SpanPainter& painter, Scratch& scratch, int w, i64 l, i64 t, i64 r, i64 b, Pixel pen,
                  Pixel brush) {
  const i64 W = r - l, H = b - t;
  if (W <= 2) {
    // The walk degenerates for boxes this narrow; they are painted whole.
    RectangleOutline(painter, scratch, w, l, t, r, b, pen);
    return;
  }
  const i64 bmW = painter.Width(), bmH = painter.Height();
  const i64 margin = w <= 1 ? 1 : i64(w / 2) + 2;
  // Path rows that can reach the bitmap.
  const i64 g0 = std::max(t, -margin), g1 = std::min(b - 1, bmH - 1 + margin);
  if (g0 > g1) return;
  auto fold = [&](i64 g) {
    const i64 v = g - t;
    return std::max(v, H - 1 - v);
  };
  const bool hasMiddle = (g0 - t <= H / 2 && g1 - t >= H / 2) || (g0 - t <= H - 1 - H / 2 && g1 - t >= H - 1 - H / 2);
  const i64 f0 = hasMiddle ? H / 2 : std::min(fold(g0), fold(g1));
  const i64 f1 = std::max(fold(g0), fold(g1));
  const std::size_t nf = std::size_t(f1 - f0 + 1);
  if (scratch.runsRight.size() < nf) scratch.runsRight.resize(nf), scratch.runsLeft.resize(nf);
  RowRun* runsR = scratch.runsRight.data();
  RowRun* runsL = scratch.runsLeft.data();
  // The right half's runs are needed exactly near the bitmap's columns; the
  // left half is the mirror x -> W-1-x, so it gets the mirrored window.
  Q1Runs(W, H, f0, f1, -margin - l, bmW - 1 + margin - l, runsR);
  Q1Runs(W, H, f0, f1, l + W - 1 - (bmW - 1 + margin), l + W - 1 + margin, runsL);

  auto rightRun = [&](i64 g, i64& lo, i64& hi) {
    const RowRun& rr = runsR[fold(g) - f0];
    lo = l + rr.lo, hi = l + rr.hi;
    return rr.lo <= rr.hi;
  };
  auto leftRun = [&](i64 g, i64& lo, i64& hi) {
    const RowRun& rr = runsL[fold(g) - f0];
    lo = l + W - 1 - rr.hi, hi = l + W - 1 - rr.lo;
    return rr.lo <= rr.hi;
  };

  const i64 p0 = std::max<i64>(g0, 0), p1 = std::min<i64>(g1, bmH - 1);
  if (w <= 1) {
    for (i64 g = p0; g <= p1; ++g) {
      i64 llo, lhi, rlo, rhi;
      if (!rightRun(g, rlo, rhi) || !leftRun(g, llo, lhi)) continue;
      if (lhi + 1 >= rlo) {
        painter.Span(g, llo, rhi, pen);
      } else {
        painter.Span(g, llo, lhi, pen);
        painter.Span(g, lhi + 1, rlo - 1, brush);
        painter.Span(g, rlo, rhi, pen);
      }
    }
    return;
  }

  // Wide pen: per half, the union of the dots along the half's path (one
  // interval per row, since each half is monotone in y), plus what the
  // bodies of its diagonal steps add.
  const DotProfile& dot = scratch.Dot(w);
  for (int h = 0; h < 2; ++h) {
    scratch.unionLo[h].assign(std::size_t(bmH), kNoLo);
    scratch.unionHi[h].assign(std::size_t(bmH), kNoHi);
  }
  i64* lo[2] = {scratch.unionLo[0].data(), scratch.unionLo[1].data()};
  i64* hi[2] = {scratch.unionHi[0].data(), scratch.unionHi[1].data()};
  const i64 half = w / 2;
  for (i64 g = g0; g <= g1; ++g) {
    for (int h = 0; h < 2; ++h) {
      i64 xlo, xhi;
      if (!(h == 0 ? leftRun(g, xlo, xhi) : rightRun(g, xlo, xhi))) continue;
      const i64 k0 = std::max<i64>(0, -(g - half)), k1 = std::min<i64>(w - 1, bmH - 1 - (g - half));
      for (i64 k = k0; k <= k1; ++k) {
        if (dot.lo[k] > dot.hi[k]) continue;
        const i64 row = g - half + k;
        lo[h][row] = std::min(lo[h][row], xlo + dot.lo[k]);
        hi[h][row] = std::max(hi[h][row], xhi + dot.hi[k]);
      }
    }
  }
  // A diagonal step's body sticks out of its two dots at the corners; where
  // that bump touches the half's row interval it joins it, elsewhere it is
  // painted on its own after the row.
  std::vector<SpanAt>& loose = scratch.loose;
  loose.clear();
  auto stamp = [&](int h, int dir, i64 ax, i64 ay) {
    for (const DotProfile::ExtraSpan& e : dot.extras[dir]) {
      const i64 row = ay + e.dy;
      if (row < 0 || row >= bmH) continue;
      const i64 x0 = ax + e.x0, x1 = ax + e.x1;
      if (x0 <= hi[h][row] + 1 && x1 >= lo[h][row] - 1) {
        lo[h][row] = std::min(lo[h][row], x0);
        hi[h][row] = std::max(hi[h][row], x1);
      } else {
        loose.push_back({row, x0, x1});
      }
    }
  };
  for (i64 f = f0; f < f1; ++f) {
    const RowRun& r0 = runsR[f - f0];
    const RowRun& r1 = runsR[f + 1 - f0];
    if (r0.lo <= r0.hi && r1.lo <= r1.hi && r1.hi == r0.lo - 1) {
      stamp(1, 1, l + r0.lo, t + f);              // first quarter
      stamp(1, 0, l + r0.lo - 1, t + H - 2 - f);  // fourth quarter
    }
    const RowRun& q0 = runsL[f - f0];
    const RowRun& q1 = runsL[f + 1 - f0];
    if (q0.lo <= q0.hi && q1.lo <= q1.hi && q1.hi == q0.lo - 1) {
      stamp(0, 0, l + W - 1 - q0.lo, t + f);      // second quarter
      stamp(0, 1, l + W - q0.lo, t + H - 2 - f);  // third quarter
    }
  }

  for (i64 g = 0; g < bmH; ++g) {
    Interval iv[3];
    int n = 0;
    const i64 llo = lo[0][g], lhi = hi[0][g], rlo = lo[1][g], rhi = hi[1][g];
    if (llo <= lhi) iv[n++] = {llo, lhi};
    if (rlo <= rhi) iv[n++] = {rlo, rhi};
    i64 tlo, thi, ulo, uhi;
    if (g >= g0 && g <= g1 && leftRun(g, tlo, thi) && rightRun(g, ulo, uhi)) {
      // The brush fills strictly inside the 1-px outline; what the pen
      // covers is painted by the pen only.
      i64 from = tlo + 1, to = uhi - 1;
      if (llo <= lhi) from = std::max(from, lhi + 1);
      if (rlo <= rhi) to = std::min(to, rlo - 1);
      if (from <= to) painter.Span(g, from, to, brush);
    }
    PaintUnion(painter, g, iv, n, pen);
  }
  for (const SpanAt& sp : loose) painter.Span(sp.y, sp.x0, sp.x1, pen);
}

}  // namespace graphics::raster
