// The ellipse as painted: the brush inside the 1-px outline, then the outline
// with the pen. Three ways to paint the outline, by pen width:
// - ThinEllipse (1 px): the outline's row runs themselves.
// - WidePenEllipse (2 .. kMaxProfileWidth): per row and half, the union of
//   the pen's dots along the path, from the dot's row table.
// - HugePenEllipse (wider): every step of the path as its own wide segment.
// All three read the outline's row runs near the bitmap (OutlineRuns).
#include <algorithm>

#include "graphics/raster_shapes.h"

namespace graphics::raster {

namespace {

// Where the two halves' column windows together span at most this many
// windows' width, one walk over both costs less than a second entry.
constexpr i64 kSharedWindows = 3;

// Steps of the path with both ends farther than `w/2 + kReachSlack` from the
// bitmap paint nothing on it. A unit step paints within w/2 + 1 of its ends
// (the dots within w/2, the body's half-widths at most round((w/sqrt(2) +
// 1)/2) <= w/2 + 1), and the huge pen leaves out the steps that enter and
// leave that reach, which needs one pixel more: w/2 + 2 would do. The slack
// beyond it costs a few steps and keeps the rounding of the body's corners
// out of the argument.
constexpr i64 kReachSlack = 8;

// "No path on this row" in the int32 tables of the wide pen: beyond any
// column plus any dot.
constexpr std::int32_t kNoPath = 1 << 29;

// The 1-px outline's runs on the rows that matter, for both halves.
//
// The right half of the outline on local row y (0..H-1 in the box) is the
// first quarter's run on row max(y, H-1-y); the left half is its mirror
// x -> W-1-x. Runs are asked for only on rows whose outline, or pen around
// it, can reach the bitmap, and exactly only near the bitmap's columns: the
// right half in a window over them, the left half in the mirrored window
// (one walk serves both when the two are close).
struct OutlineRuns {
  // `up` and `down`: how far the pen reaches above and below a point of the
  // path; `margin`: how many columns beyond the bitmap the runs must be
  // exact (1 for the 1-px outline, whose brush starts one column inside it;
  // w/2 + 2 for the wide pen, whose dot reaches w/2 from the path and a
  // diagonal step's bump one more).
  OutlineRuns(const SpanPainter& painter, EllipseScratch& scratch, const Box64& box, i64 up, i64 down, i64 margin)
      : box_(box) {
    const i64 bmW = painter.Width(), bmH = painter.Height(), l = box.l, t = box.t, W = box.W(), H = box.H();
    r0 = std::max<i64>(-t, -up);
    r1 = std::min<i64>(bmH - 1 - t, H - 1 + down);
    if (r0 > r1) return;
    FoldRange(std::max<i64>(r0 - down - 1, 0), std::min(r1 + up + 1, H - 1), H - 1, f0, f1);
    const std::size_t rows = std::size_t(f1 - f0 + 1);
    // At most bmH + up + down + 2 rows feed the bitmap's rows: sized for
    // that, a growing rubber band allocates only on its first step.
    if (scratch.runsRight.size() < rows) {
      const std::size_t most = std::max(rows, std::size_t(bmH + up + down + 2));
      scratch.runsRight.resize(most);
      scratch.runsLeft.resize(most);
    }
    ax0 = -margin - l, ax1 = bmW - 1 + margin - l;
    bx0 = l + W - 1 - (bmW - 1 + margin), bx1 = l + W - 1 + margin;
    shared = std::max(ax1, bx1) - std::min(ax0, bx0) <= kSharedWindows * (ax1 - ax0 + 1);
    if (shared) {
      ax0 = bx0 = std::min(ax0, bx0);
      ax1 = bx1 = std::max(ax1, bx1);
    }
    Q1Runs(W, H, f0, f1, ax0, ax1, scratch.runsRight.data());
    if (!shared) Q1Runs(W, H, f0, f1, bx0, bx1, scratch.runsLeft.data());
    right = scratch.runsRight.data();
    left = shared ? right : scratch.runsLeft.data();
  }

  bool ReachesBitmap() const { return r0 <= r1; }

  // The run of `runs` (right or left) on local row y; null when none.
  const Span* At(const Span* runs, i64 y) const {
    if (y < 0 || y >= box_.H()) return nullptr;
    const Span* run = &runs[std::max(y, box_.H() - 1 - y) - f0];
    return run->Empty() ? nullptr : run;
  }
  // The left and right halves of the outline on bitmap row g, one of the
  // box's rows, in bitmap columns; false when either has no run there.
  bool Halves(i64 g, Span& L, Span& R) const {
    const i64 y = g - box_.t;
    const std::size_t k = std::size_t(std::max(y, box_.H() - 1 - y) - f0);
    const Span& r = right[k];
    const Span& m = left[k];
    if (r.Empty() || m.Empty()) return false;
    L = {box_.r - 1 - m.hi, box_.r - 1 - m.lo};
    R = {box_.l + r.lo, box_.l + r.hi};
    return true;
  }

  i64 r0 = 0, r1 = -1;    // local rows whose outline or pen can reach the bitmap
  i64 f0 = 0, f1 = -1;    // the first quarter's rows that feed them
  i64 ax0 = 0, ax1 = -1;  // the right half's window, in local columns
  i64 bx0 = 0, bx1 = -1;  // the left half's, mirrored into the first quarter
  bool shared = false;    // one walk serves both (bx = ax, left = right)
  const Span* right = nullptr;
  const Span* left = nullptr;

 private:
  Box64 box_;  // a copy: kept in registers across the painter's calls
};

// Bitmap rows the box covers: p0..p1.
struct BoxRows {
  i64 p0, p1;
  BoxRows(const Box64& box, const SpanPainter& painter)
      : p0(std::max<i64>(box.t, 0)), p1(std::min<i64>(box.b - 1, painter.Height() - 1)) {}
};

void ThinEllipse(SpanPainter& painter, const OutlineRuns& runs, const Box64& box, const Style& style) {
  const BoxRows rows(box, painter);
  for (i64 g = rows.p0; g <= rows.p1; ++g) {
    work::Steps();
    Span L, R;
    if (!runs.Halves(g, L, R)) continue;
    painter.PayRow(g, L.lo, R.hi);  // the row's outline and brush cover L.lo..R.hi
    if (L.hi + 1 >= R.lo) {
      painter.Paint(g, L.lo, R.hi, style.pen);
    } else {
      painter.Paint(g, L.lo, L.hi, style.pen);
      painter.Brush(g, L.hi + 1, R.lo - 1, style.brush);
      painter.Paint(g, R.lo, R.hi, style.pen);
    }
  }
}

// The brush strictly inside the 1-px outline, then every step of the path as
// its own wide segment. Memory stays bounded; the time grows with the path's
// length within the pen's reach of the bitmap (the program's pens are 1..50
// pixels wide, far below this).
void HugePenEllipse(SpanPainter& painter, LineScratch& line, const OutlineRuns& runs, const Box64& box,
                    const Style& style) {
  const BoxRows rows(box, painter);
  for (i64 g = rows.p0; g <= rows.p1; ++g) {
    work::Steps();
    Span L, R;
    if (!runs.Halves(g, L, R)) continue;
    painter.PayRow(g, L.lo + 1, R.hi - 1);
    painter.Paint(g, L.lo + 1, R.hi - 1, style.brush);
  }
  painter.PayRest();  // the steps below paint anywhere
  const int w = style.w;
  const i64 l = box.l, t = box.t, W = box.W(), H = box.H();
  const i64 reach = w / 2 + kReachSlack;
  for (int q = 0; q < 4; ++q) {
    // Quarter q is the first one mirrored: global = (l + mx(x), t + my(y)).
    const bool flipX = q == 1 || q == 2, flipY = q == 2 || q == 3;
    auto gx = [&](i64 x) { return flipX ? l + W - 1 - x : l + x; };
    auto gy = [&](i64 y) { return flipY ? t + H - 1 - y : t + y; };
    // The reach around the bitmap in the first quarter's coordinates.
    const i64 ax = -reach, bx = painter.Width() - 1 + reach, ay = -reach, by = painter.Height() - 1 + reach;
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
    auto flush = [&] { WideLine(painter, line, w, gx(sx), gy(sy), gx(px), gy(py), style.pen); };
    for (walk.Step(); inside(); walk.Step()) {
      const int d = walk.y == py ? 0 : walk.x == px ? 1 : 2;
      if (d == 2) {
        flush();
        WideLine(painter, line, w, gx(px), gy(py), gx(walk.x), gy(walk.y), style.pen);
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
}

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
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j),
                     _mm_or_si128(_mm_and_si128(take, v), _mm_andnot_si128(take, d)));
  }
#endif
  for (; j < n; ++j) dst[j] = kMax ? std::max(dst[j], src[j] + add) : std::min(dst[j], src[j] + add);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same 8 lanes wide, for processors that have them (see UseAvx2).
template <bool kMax>
__attribute__((target("avx2"))) void ShiftedAvx2(std::int32_t* dst, const std::int32_t* src, i64 n, std::int32_t add) {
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

// Widens `keep` by `s` where the two touch or overlap; an empty `keep`
// becomes `s`. An empty `s` adds nothing.
void Join(Span& keep, const Span& s) {
  if (s.Empty()) return;
  if (keep.Empty()) {
    keep = s;
  } else if (s.lo <= keep.hi + 1 && s.hi >= keep.lo - 1) {
    keep.Widen(s.lo, s.hi);
  }
}

// Each half of the path is monotone in y, so per row the union of its dots
// is one span. That union is mirror-symmetric: the path is symmetric and the
// dot too, up to one pixel toward -x / -y for even widths (e). So only the
// right half's union is computed, only for rows folded onto one vertical half
// (r -> max(r, H-1-e-r)), as max-plus passes of the dot's profile over the
// path's row extents; the left half is its mirror x -> W-1-e-x. The bodies of
// diagonal steps add a few pixels outside the dots; those are added per
// quarter.
void WidePenEllipse(SpanPainter& painter, Scratch& scratch, const OutlineRuns& runs, const Box64& box,
                    const Style& style) {
  EllipseScratch& es = scratch.ellipse;
  const DotProfile& dot = scratch.line.Dot(style.w);
  const int w = style.w;
  const i64 l = box.l, t = box.t, b = box.b, W = box.W(), H = box.H();
  const i64 bmH = painter.Height();
  const i64 up = w / 2, down = (w - 1) / 2;  // the pen's reach above / below a path point
  const i64 e = w % 2 == 0 ? 1 : 0;
  i64 u0, u1;  // folded union rows
  FoldRange(runs.r0, runs.r1, H - 1 - e, u0, u1);
  const i64 nu = u1 - u0 + 1, ny = nu + w - 1, yBase = u0 - down;
  // The right half (from the right runs, relative to ax0) and, unless
  // shared, the mirror source for the left half (left runs, relative to bx0).
  // nu <= bmH and ny <= bmH + w - 1: reserved for that, a growing rubber
  // band allocates only on its first step.
  const int sources = runs.shared ? 1 : 2;
  for (int h = 0; h < sources; ++h) {
    const Span* half = h == 0 ? runs.right : runs.left;
    const i64 base = h == 0 ? runs.ax0 : runs.bx0;
    std::vector<std::int32_t>& xs = es.pathHi[h];
    std::vector<std::int32_t>& xl = es.pathLo[h];
    xs.reserve(std::size_t(bmH + w));
    xl.reserve(std::size_t(bmH + w));
    es.foldHi[h].reserve(std::size_t(bmH));
    es.foldLo[h].reserve(std::size_t(bmH));
    xs.resize(std::size_t(ny));
    xl.resize(std::size_t(ny));
    // Runs reported beyond the window on one side hold dots that cannot
    // reach the bitmap; when all of them are, there is nothing to compute.
    const std::int32_t beyond = std::int32_t(h == 0 ? runs.ax1 - runs.ax0 + 1 : runs.bx1 - runs.bx0 + 1);
    bool any = false;
    work::Steps(std::uint64_t(ny + 2 * nu));
    for (i64 i = 0; i < ny; ++i) {
      const Span* run = runs.At(half, yBase + i);
      xs[std::size_t(i)] = run ? std::int32_t(run->hi - base) : -kNoPath;
      xl[std::size_t(i)] = run ? std::int32_t(run->lo - base) : kNoPath;
      any = any || (run && xl[std::size_t(i)] < beyond && xs[std::size_t(i)] > -1);
    }
    std::vector<std::int32_t>& hi = es.foldHi[h];
    std::vector<std::int32_t>& lo = es.foldLo[h];
    hi.assign(std::size_t(nu), -kNoPath);
    lo.assign(std::size_t(nu), kNoPath);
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
  // Per bitmap row, each half's union: 0 the left half, 1 the right.
  work::Steps(2 * std::uint64_t(bmH));
  std::vector<Span>* unions = es.unions;
  for (int h = 0; h < 2; ++h) unions[h].assign(std::size_t(bmH), Span{});
  const std::int32_t* rHi = es.foldHi[0].data();
  const std::int32_t* rLo = es.foldLo[0].data();
  const std::int32_t* mHi = es.foldHi[sources - 1].data();
  const std::int32_t* mLo = es.foldLo[sources - 1].data();
  for (i64 g = std::max<i64>(t + runs.r0, 0); g <= std::min<i64>(t + runs.r1, bmH - 1); ++g) {
    work::Steps();
    const i64 rr = g - t;
    const std::size_t j = std::size_t(std::max(rr, H - 1 - e - rr) - u0);
    if (rLo[j] <= rHi[j]) unions[1][std::size_t(g)] = {runs.ax0 + rLo[j] + l, runs.ax0 + rHi[j] + l};
    if (mLo[j] <= mHi[j]) {
      unions[0][std::size_t(g)] = {l + W - 1 - e - (runs.bx0 + mHi[j]), l + W - 1 - e - (runs.bx0 + mLo[j])};
    }
  }

  // A diagonal step's body sticks out of its two dots at the corners; where
  // that bump touches the half's row span it joins it, elsewhere it is
  // painted on its own after the rows.
  std::vector<RowSpan>& loose = es.loose;
  loose.clear();
  auto stamp = [&](int h, int dir, i64 sx, i64 sy) {
    for (const RowSpan& bump : dot.extras[dir]) {
      work::Steps();
      const i64 row = sy + bump.y;
      if (row < 0 || row >= bmH) continue;
      const Span at{sx + bump.x.lo, sx + bump.x.hi};
      Span& u = unions[h][std::size_t(row)];
      if (at.lo <= u.hi + 1 && at.hi >= u.lo - 1) {
        u.Widen(at.lo, at.hi);
      } else {
        loose.push_back({row, at});
      }
    }
  };
  for (i64 f = runs.f0; f < runs.f1; ++f) {
    work::Steps();
    const Span& q0 = runs.right[f - runs.f0];
    const Span& q1 = runs.right[f + 1 - runs.f0];
    if (!q0.Empty() && !q1.Empty() && q1.hi == q0.lo - 1) {
      stamp(1, 1, l + q0.lo, t + f);              // first quarter, toward (-1, +1)
      stamp(1, 0, l + q0.lo - 1, t + H - 2 - f);  // fourth quarter, toward (+1, +1)
    }
    const Span& s0 = runs.left[f - runs.f0];
    const Span& s1 = runs.left[f + 1 - runs.f0];
    if (!s0.Empty() && !s1.Empty() && s1.hi == s0.lo - 1) {
      stamp(0, 0, l + W - 1 - s0.lo, t + f);      // second quarter
      stamp(0, 1, l + W - s0.lo, t + H - 2 - f);  // third quarter
    }
  }

  const BoxRows rows(box, painter);
  for (i64 g = std::max<i64>(t - up, 0); g <= std::min<i64>(b - 1 + down, bmH - 1); ++g) {
    work::Steps();
    const Span L = unions[0][std::size_t(g)], R = unions[1][std::size_t(g)];
    Span brush, outerL, outerR;
    if (g >= rows.p0 && g <= rows.p1 && runs.Halves(g, outerL, outerR)) {
      // The brush fills strictly inside the 1-px outline; what the pen
      // covers is painted by the pen only.
      brush = {outerL.lo + 1, outerR.hi - 1};
      if (!L.Empty()) brush.lo = std::max(brush.lo, L.hi + 1);
      if (!R.Empty()) brush.hi = std::min(brush.hi, R.lo - 1);
    }
    if (painter.Owes()) {
      // The row's brush and pen spans, joined where they touch (they nearly
      // always do): the restore leaves them out.
      Span keep = brush;
      Join(keep, L);
      Join(keep, R);
      painter.PayRow(g, keep.lo, keep.hi);
    }
    if (!brush.Empty()) painter.Brush(g, brush.lo, brush.hi, style.brush);
    if (!L.Empty() && !R.Empty() && R.lo <= L.hi + 1 && L.lo <= R.hi + 1) {
      painter.Paint(g, std::min(L.lo, R.lo), std::max(L.hi, R.hi), style.pen);  // the halves meet
    } else {
      if (!L.Empty()) painter.Paint(g, L.lo, L.hi, style.pen);
      if (!R.Empty()) painter.Paint(g, R.lo, R.hi, style.pen);
    }
  }
  for (const RowSpan& sp : loose) painter.Paint(sp.y, sp.x.lo, sp.x.hi, style.pen);
}

}  // namespace

void EllipseShape(SpanPainter& painter, Scratch& scratch, const Box64& box, const Style& style) {
  if (box.W() <= 2) {
    // The walk degenerates for boxes this narrow; they are painted whole.
    RectangleOutline(painter, scratch.line, box, style.w, style.pen);
    return;
  }
  // Pens too wide for a dot table draw their outline step by step; the runs
  // then only serve the brush, as for the 1-px pen.
  const bool thin = style.w <= 1, huge = style.w > kMaxProfileWidth;
  const i64 up = thin || huge ? 0 : style.w / 2, down = thin || huge ? 0 : (style.w - 1) / 2;
  const OutlineRuns runs(painter, scratch.ellipse, box, up, down, thin || huge ? 1 : up + 2);
  if (!runs.ReachesBitmap()) return;
  if (thin) {
    ThinEllipse(painter, runs, box, style);
  } else if (huge) {
    HugePenEllipse(painter, scratch.line, runs, box, style);
  } else {
    WidePenEllipse(painter, scratch, runs, box, style);
  }
}

}  // namespace graphics::raster
