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
    painter.Paint(y, lo, hi, color);
  }
}

// Widens the run of columns k0..k1 by lo..hi where the two touch or
// overlap; an empty run (k0 > k1) becomes lo..hi. An empty lo..hi adds
// nothing.
inline void Join(i64& k0, i64& k1, i64 lo, i64 hi) {
  if (lo > hi) return;
  if (k0 > k1) {
    k0 = lo, k1 = hi;
  } else if (lo <= k1 + 1 && hi >= k0 - 1) {
    k0 = std::min(k0, lo), k1 = std::max(k1, hi);
  }
}

constexpr std::int32_t kFar = 1 << 29;  // "no path here" in the int32 row tables

// dst[j] = max(dst[j], src[j] + add) (kMax) or the min counterpart, j < n.
template <bool kMax>
void Shifted(std::int32_t* dst, const std::int32_t* src, i64 n, std::int32_t add) {
  work::Steps(std::uint64_t(n));
  i64 j = 0;
#if defined(__SSE2__)
  // SSE2 has no 32-bit min / max: select through a comparison mask.
  const __m128i va = _mm_set1_epi32(add);
  for (; j + 4 <= n; j += 4) {
    const __m128i v = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)), va);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + j));
    const __m128i take = kMax ? _mm_cmpgt_epi32(v, d) : _mm_cmplt_epi32(v, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), _mm_or_si128(_mm_and_si128(take, v), _mm_andnot_si128(take, d)));
  }
#endif
  for (; j < n; ++j) dst[j] = kMax ? std::max(dst[j], src[j] + add) : std::min(dst[j], src[j] + add);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same 8 lanes wide, for processors that have them.
template <bool kMax>
__attribute__((target("avx2"))) void ShiftedAvx2(std::int32_t* dst, const std::int32_t* src, i64 n,
                                                 std::int32_t add) {
  work::Steps(std::uint64_t(n));
  i64 j = 0;
  const __m256i va = _mm256_set1_epi32(add);
  for (; j + 8 <= n; j += 8) {
    const __m256i v = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j)), va);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j), kMax ? _mm256_max_epi32(v, d) : _mm256_min_epi32(v, d));
  }
  for (; j < n; ++j) dst[j] = kMax ? std::max(dst[j], src[j] + add) : std::min(dst[j], src[j] + add);
}
#endif

// The folded range of rows v0..v1 under v -> max(v, m - v): an interval.
void FoldRange(i64 v0, i64 v1, i64 m, i64& f0, i64& f1) {
  auto fold = [m](i64 v) { return std::max(v, m - v); };
  const i64 c = (m + 1) / 2 + ((m + 1) % 2 < 0 ? -1 : 0);  // smallest v with v >= m - v
  f0 = (v0 <= c && v1 >= c) ? fold(c) : std::min(fold(v0), fold(v1));
  f1 = std::max(fold(v0), fold(v1));
}

// The rows of a wide segment: `slice(end, y, lo, hi)` gives the dot of end 0
// (P1) or 1 (P2) on row y relative to its centre, false when it misses it.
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
    Interval iv[4];
    int n = 0;
    i64 lo, hi;
    if (slice(0, y, lo, hi)) iv[n++] = {x1 + lo, x1 + hi};
    if (hasBody && slice(1, y, lo, hi)) iv[n++] = {x2 + lo, x2 + hi};
    if (hasBody) n += body.Next(iv + n);
    PaintUnion(painter, y, iv, n, color);
  }
}

}  // namespace

void BuildDotRows(DotRows& out, int w, i64 dy0, i64 dy1) {
  const i64 half = w / 2;
  out.dy0 = dy0;
  out.lo.assign(std::size_t(dy1 - dy0 + 1), 1);
  out.hi.assign(std::size_t(dy1 - dy0 + 1), 0);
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
    const RowRun& run = out.runs[std::size_t(std::max(r, w - 1 - r) - f0)];
    if (run.lo > run.hi) continue;
    const std::size_t k = std::size_t(r - half - dy0);
    out.lo[k] = (w - 1 - run.hi) - half;
    out.hi[k] = run.hi - half;
  }
}

void WideLine(SpanPainter& painter, Scratch& scratch, int w, i64 x1, i64 y1, i64 x2, i64 y2, Pixel color) {
  const i64 half = w / 2;
  const i64 first = std::max<i64>(std::min(y1, y2) - half, 0);
  const i64 last = std::min<i64>(std::max(y1, y2) + (w - 1) / 2, painter.Height() - 1);
  if (first > last) return;
  if (w <= kMaxProfileWidth) {
    const DotProfile& dot = scratch.Dot(w);
    WideRows(painter, w, x1, y1, x2, y2, first, last, color, [&](int end, i64 y, i64& lo, i64& hi) {
      const i64 k = y - (end == 0 ? y1 : y2) + half;
      if (k < 0 || k >= w) return false;
      lo = dot.lo[std::size_t(k)], hi = dot.hi[std::size_t(k)];
      return lo <= hi;
    });
    return;
  }
  DotRows& d1 = scratch.bigDot[0];
  DotRows& d2 = scratch.bigDot[1];
  BuildDotRows(d1, w, first - y1, last - y1);
  BuildDotRows(d2, w, first - y2, last - y2);
  WideRows(painter, w, x1, y1, x2, y2, first, last, color, [&](int end, i64 y, i64& lo, i64& hi) {
    const DotRows& d = end == 0 ? d1 : d2;
    const std::size_t k = std::size_t(y - (end == 0 ? y1 : y2) - d.dy0);
    lo = d.lo[k], hi = d.hi[k];
    return lo <= hi;
  });
}

void RectangleOutline(SpanPainter& painter, Scratch& scratch, int w, i64 l, i64 t, i64 r, i64 b, Pixel pen) {
  const i64 px[5] = {l, r - 1, r - 1, l, l};
  const i64 py[5] = {t, t, b - 1, b - 1, t};
  if (w <= 1) {
    for (int i = 0; i < 4; ++i) ThinLine(painter, px[i], py[i], px[i + 1], py[i + 1], pen);
    return;
  }
  for (int i = 0; i < 4; ++i) WideLine(painter, scratch, w, px[i], py[i], px[i + 1], py[i + 1], pen);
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
  // Pens too wide for a dot table draw their outline step by step below; the
  // runs here then only serve the brush.
  const bool hugePen = w > kMaxProfileWidth;
  const bool thinRuns = w <= 1 || hugePen;
  const i64 up = thinRuns ? 0 : w / 2, down = thinRuns ? 0 : (w - 1) / 2;  // the pen's reach above / below
  const i64 margin = thinRuns ? 1 : up + 2;
  // Local rows (0..H-1 in the box) whose outline or pen can reach the bitmap.
  const i64 r0 = std::max<i64>(-t, -up), r1 = std::min<i64>(bmH - 1 - t, H - 1 + down);
  if (r0 > r1) return;
  // Path rows that feed them, folded onto the first quarter (y -> max(y, H-1-y)).
  i64 f0, f1;
  FoldRange(std::max<i64>(r0 - down - 1, 0), std::min(r1 + up + 1, H - 1), H - 1, f0, f1);
  const std::size_t nf = std::size_t(f1 - f0 + 1);
  // Sized for the largest ellipse this bitmap and pen can need at once, so a
  // growing rubber band allocates only on its first step.
  const std::size_t most = std::size_t(bmH + 2 * margin + 8);
  if (scratch.runsRight.size() < nf) {
    scratch.runsRight.resize(std::max(nf, most));
    scratch.runsLeft.resize(std::max(nf, most));
  }
  RowRun* runsR = scratch.runsRight.data();
  RowRun* runsL = scratch.runsLeft.data();
  // The right half's runs are needed exactly near the bitmap's columns; the
  // left half is the mirror x -> W-1-x, so it needs the mirrored window.
  // When the two windows are close, one walk serves both.
  i64 ax0 = -margin - l, ax1 = bmW - 1 + margin - l;
  i64 bx0 = l + W - 1 - (bmW - 1 + margin), bx1 = l + W - 1 + margin;
  const bool shared = std::max(ax1, bx1) - std::min(ax0, bx0) <= 3 * (ax1 - ax0 + 1);
  if (shared) {
    ax0 = bx0 = std::min(ax0, bx0);
    ax1 = bx1 = std::max(ax1, bx1);
    Q1Runs(W, H, f0, f1, ax0, ax1, runsR);
    runsL = runsR;
  } else {
    Q1Runs(W, H, f0, f1, ax0, ax1, runsR);
    Q1Runs(W, H, f0, f1, bx0, bx1, runsL);
  }
  auto fold = [&](i64 y) { return std::max(y, H - 1 - y); };
  auto runAt = [&](const RowRun* runs, i64 y) -> const RowRun* {
    if (y < 0 || y >= H) return nullptr;
    const RowRun* run = &runs[fold(y) - f0];
    return run->lo <= run->hi ? run : nullptr;
  };
  auto rightRun = [&](i64 g, i64& lo, i64& hi) {
    const RowRun* run = runAt(runsR, g - t);
    if (run) lo = l + run->lo, hi = l + run->hi;
    return run != nullptr;
  };
  auto leftRun = [&](i64 g, i64& lo, i64& hi) {
    const RowRun* run = runAt(runsL, g - t);
    if (run) lo = l + W - 1 - run->hi, hi = l + W - 1 - run->lo;
    return run != nullptr;
  };

  const i64 p0 = std::max<i64>(t, 0), p1 = std::min<i64>(b - 1, bmH - 1);
  if (w <= 1) {
    for (i64 g = p0; g <= p1; ++g) {
      work::Steps();
      i64 llo, lhi, rlo, rhi;
      if (!rightRun(g, rlo, rhi) || !leftRun(g, llo, lhi)) continue;
      painter.PayRow(g, llo, rhi);  // the row's outline and fill cover llo..rhi
      if (lhi + 1 >= rlo) {
        painter.Paint(g, llo, rhi, pen);
      } else {
        painter.Paint(g, llo, lhi, pen);
        painter.Brush(g, lhi + 1, rlo - 1, brush);
        painter.Paint(g, rlo, rhi, pen);
      }
    }
    return;
  }

  if (hugePen) {
    // The brush strictly inside the 1-px outline, then every step of the path
    // as its own wide segment, as the rule says. Memory stays bounded; the
    // time grows with the path's length within the pen's reach of the
    // bitmap (the program's pens are 1..50 pixels wide).
    for (i64 g = p0; g <= p1; ++g) {
      work::Steps();
      i64 llo, lhi, rlo, rhi;
      if (rightRun(g, rlo, rhi) && leftRun(g, llo, lhi)) {
        painter.PayRow(g, llo + 1, rhi - 1);
        painter.Paint(g, llo + 1, rhi - 1, brush);
      }
    }
    painter.PayRest();  // the steps below paint anywhere
    // Only steps with both ends within this distance of the bitmap can reach
    // it (a unit step's body reaches about w/2 + 1 from its ends).
    const i64 reach = w / 2 + 8;
    for (int q = 0; q < 4; ++q) {
      // Quarter q is the first one mirrored: global = (l + mx(x), t + my(y)).
      const bool flipX = q == 1 || q == 2, flipY = q == 2 || q == 3;
      auto gx = [&](i64 x) { return flipX ? l + W - 1 - x : l + x; };
      auto gy = [&](i64 y) { return flipY ? t + H - 1 - y : t + y; };
      // The reach box in the first quarter's coordinates.
      const i64 ax = -reach, bx = bmW - 1 + reach, ay = -reach, by = bmH - 1 + reach;
      const i64 x0 = flipX ? l + W - 1 - bx : ax - l, x1 = flipX ? l + W - 1 - ax : bx - l;
      const i64 y0 = flipY ? t + H - 1 - by : ay - t, y1 = flipY ? t + H - 1 - ay : by - t;
      QuarterWalk walk = EnterQuarter(W, H, x1, y0);
      auto inside = [&] { return !walk.Done() && walk.x >= x0 && walk.y <= y1; };
      if (!inside()) continue;
      // Straight runs of unit steps are one wide segment (the dots between
      // their ends lie in the ends' dots and the body); diagonal steps go
      // one by one.
      i64 sx = walk.x, sy = walk.y, px = sx, py = sy;
      int dir = -1;  // 0: along x, 1: along y
      auto flush = [&] { WideLine(painter, scratch, w, gx(sx), gy(sy), gx(px), gy(py), pen); };
      for (walk.Step(); inside(); walk.Step()) {
        const int d = walk.y == py ? 0 : walk.x == px ? 1 : 2;
        if (d == 2) {
          flush();
          WideLine(painter, scratch, w, gx(px), gy(py), gx(walk.x), gy(walk.y), pen);
          sx = walk.x, sy = walk.y, dir = -1;
        } else if (dir != -1 && d != dir) {
          flush();
          sx = px, sy = py, dir = d;
        } else {
          dir = d;
        }
        px = walk.x, py = walk.y;
      }
      flush();
    }
    return;
  }

  // Wide pen. Each half of the path is monotone in y, so per row the union of
  // its dots is one interval. That union is mirror-symmetric: the path is
  // symmetric and the dot too, up to one pixel toward -x / -y for even
  // widths (e). So only the right half's union is computed, only for rows
  // folded onto one vertical half (r -> max(r, H-1-e-r)), as max-plus passes
  // of the dot's profile over the path's row extents; the left half is its
  // mirror x -> W-1-e-x. The bodies of diagonal steps add a few pixels
  // outside the dots; those are added per quarter below.
  const DotProfile& dot = scratch.Dot(w);
  const i64 e = w % 2 == 0 ? 1 : 0;
  i64 u0, u1;  // folded union rows
  FoldRange(r0, r1, H - 1 - e, u0, u1);
  const i64 nu = u1 - u0 + 1, ny = nu + w - 1, yBase = u0 - down;
  // Right half (from runsR, relative to ax0) and, unless shared, the mirror
  // source for the left half (from runsL, relative to bx0).
  const int sources = shared ? 1 : 2;
  for (int h = 0; h < sources; ++h) {
    const RowRun* runs = h == 0 ? runsR : runsL;
    const i64 base = h == 0 ? ax0 : bx0;
    std::vector<std::int32_t>& xs = scratch.pathHi[h];
    std::vector<std::int32_t>& xl = scratch.pathLo[h];
    xs.reserve(std::size_t(bmH + 2 * w + 8));
    xl.reserve(std::size_t(bmH + 2 * w + 8));
    scratch.foldHi[h].reserve(std::size_t(bmH + 8));
    scratch.foldLo[h].reserve(std::size_t(bmH + 8));
    xs.resize(std::size_t(ny));
    xl.resize(std::size_t(ny));
    // Runs reported beyond the window on one side hold dots that cannot
    // reach the bitmap; when all of them are, there is nothing to compute.
    const std::int32_t beyond = std::int32_t(h == 0 ? ax1 - ax0 + 1 : bx1 - bx0 + 1);
    bool any = false;
    work::Steps(std::uint64_t(ny + 2 * nu));
    for (i64 i = 0; i < ny; ++i) {
      const RowRun* run = runAt(runs, yBase + i);
      xs[std::size_t(i)] = run ? std::int32_t(run->hi - base) : -kFar;
      xl[std::size_t(i)] = run ? std::int32_t(run->lo - base) : kFar;
      any = any || (run && xl[std::size_t(i)] < beyond && xs[std::size_t(i)] > -1);
    }
    std::vector<std::int32_t>& hi = scratch.foldHi[h];
    std::vector<std::int32_t>& lo = scratch.foldLo[h];
    hi.assign(std::size_t(nu), -kFar);
    lo.assign(std::size_t(nu), kFar);
    if (!any) continue;
    auto passes = [&](auto maxShifted, auto minShifted) {
      for (int k = 0; k < w; ++k) {
        maxShifted(hi.data(), xs.data() + (w - 1 - k), nu, dot.hi[std::size_t(k)]);
        minShifted(lo.data(), xl.data() + (w - 1 - k), nu, dot.lo[std::size_t(k)]);
      }
    };
#if defined(__x86_64__) && defined(__GNUC__)
    if (UseAvx2()) {
      passes(ShiftedAvx2<true>, ShiftedAvx2<false>);
    } else {
      passes(Shifted<true>, Shifted<false>);
    }
#else
    passes(Shifted<true>, Shifted<false>);
#endif
  }
  work::Steps(2 * std::uint64_t(bmH));
  for (int h = 0; h < 2; ++h) {
    scratch.unionLo[h].assign(std::size_t(bmH), kNoLo);
    scratch.unionHi[h].assign(std::size_t(bmH), kNoHi);
  }
  i64* lo[2] = {scratch.unionLo[0].data(), scratch.unionLo[1].data()};
  i64* hi[2] = {scratch.unionHi[0].data(), scratch.unionHi[1].data()};
  const std::int32_t* rHi = scratch.foldHi[0].data();
  const std::int32_t* rLo = scratch.foldLo[0].data();
  const std::int32_t* mHi = scratch.foldHi[sources - 1].data();
  const std::int32_t* mLo = scratch.foldLo[sources - 1].data();
  for (i64 g = std::max<i64>(t + r0, 0); g <= std::min<i64>(t + r1, bmH - 1); ++g) {
    work::Steps();
    const i64 rr = g - t;
    const std::size_t j = std::size_t(std::max(rr, H - 1 - e - rr) - u0);
    if (rLo[j] <= rHi[j]) lo[1][g] = ax0 + rLo[j] + l, hi[1][g] = ax0 + rHi[j] + l;
    if (mLo[j] <= mHi[j]) lo[0][g] = l + W - 1 - e - (bx0 + mHi[j]), hi[0][g] = l + W - 1 - e - (bx0 + mLo[j]);
  }

  // A diagonal step's body sticks out of its two dots at the corners; where
  // that bump touches the half's row interval it joins it, elsewhere it is
  // painted on its own after the row.
  std::vector<SpanAt>& loose = scratch.loose;
  loose.clear();
  loose.reserve(std::size_t(4 * bmH + 64));
  auto stamp = [&](int h, int dir, i64 sx, i64 sy) {
    for (const DotProfile::ExtraSpan& x : dot.extras[dir]) {
      work::Steps();
      const i64 row = sy + x.dy;
      if (row < 0 || row >= bmH) continue;
      const i64 x0 = sx + x.x0, x1 = sx + x.x1;
      if (x0 <= hi[h][row] + 1 && x1 >= lo[h][row] - 1) {
        lo[h][row] = std::min(lo[h][row], x0);
        hi[h][row] = std::max(hi[h][row], x1);
      } else {
        loose.push_back({row, x0, x1});
      }
    }
  };
  for (i64 f = f0; f < f1; ++f) {
    work::Steps();
    const RowRun& q0 = runsR[f - f0];
    const RowRun& q1 = runsR[f + 1 - f0];
    if (q0.lo <= q0.hi && q1.lo <= q1.hi && q1.hi == q0.lo - 1) {
      stamp(1, 1, l + q0.lo, t + f);              // first quarter, toward (-1, +1)
      stamp(1, 0, l + q0.lo - 1, t + H - 2 - f);  // fourth quarter, toward (+1, +1)
    }
    const RowRun& s0 = runsL[f - f0];
    const RowRun& s1 = runsL[f + 1 - f0];
    if (s0.lo <= s0.hi && s1.lo <= s1.hi && s1.hi == s0.lo - 1) {
      stamp(0, 0, l + W - 1 - s0.lo, t + f);      // second quarter
      stamp(0, 1, l + W - s0.lo, t + H - 2 - f);  // third quarter
    }
  }

  for (i64 g = std::max<i64>(t - up, 0); g <= std::min<i64>(b - 1 + down, bmH - 1); ++g) {
    work::Steps();
    const i64 llo = lo[0][g], lhi = hi[0][g], rlo = lo[1][g], rhi = hi[1][g];
    i64 tlo, thi, ulo, uhi, brushLo = 1, brushHi = 0;
    if (g >= p0 && g <= p1 && leftRun(g, tlo, thi) && rightRun(g, ulo, uhi)) {
      // The brush fills strictly inside the 1-px outline; what the pen
      // covers is painted by the pen only.
      i64 from = tlo + 1, to = uhi - 1;
      if (llo <= lhi) from = std::max(from, lhi + 1);
      if (rlo <= rhi) to = std::min(to, rlo - 1);
      brushLo = from, brushHi = to;
    }
    const bool hasL = llo <= lhi, hasR = rlo <= rhi;
    if (painter.Owes()) {
      // The row's brush and pen spans, joined where they touch (they nearly
      // always do): the restore leaves them out.
      i64 k0 = brushLo, k1 = brushHi;
      Join(k0, k1, llo, lhi);
      Join(k0, k1, rlo, rhi);
      painter.PayRow(g, k0, k1);
    }
    if (brushLo <= brushHi) painter.Brush(g, brushLo, brushHi, brush);
    if (hasL && hasR && rlo <= lhi + 1 && llo <= rhi + 1) {
      painter.Paint(g, std::min(llo, rlo), std::max(lhi, rhi), pen);  // the halves meet
    } else {
      if (hasL) painter.Paint(g, llo, lhi, pen);
      if (hasR) painter.Paint(g, rlo, rhi, pen);
    }
  }
  for (const SpanAt& sp : loose) painter.Paint(sp.y, sp.x0, sp.x1, pen);
}

}  // namespace graphics::raster
