#include "graphics/shape_ellipse.h"

#include <algorithm>

#include "graphics/instruction_set.h"
#include "graphics/shape_passes.h"
#include "graphics/shape_quarter.h"

namespace graphics::raster {

namespace {

// Where the two halves' column windows together span at most this many
// windows' width, one walk over both costs less than a second one.
constexpr i64 kSharedWindows = 3;

// "No path on this row" in the int32 tables of the wide pen: beyond any
// column plus any dot.
constexpr std::int32_t kNoPath = 1 << 29;

}  // namespace

// The 1-px outline's runs on the rows that matter, for both halves.
//
// The right half of the outline on local row y (0..H-1 in the box) is the
// first quarter's run on row max(y, H-1-y); the left half is its mirror
// x -> W-1-x. Runs are asked for only on rows whose outline, or pen around
// it, can reach the raster, and exactly only near the raster's columns: the
// right half in a window over them, the left half in the mirrored window
// (one walk serves both when the two are close).
struct EllipseRows::Runs {
  // `up` and `down`: how far the pen reaches above and below a point of the
  // path; `margin`: how many columns beyond the raster the runs must be
  // exact (1 for the 1-px outline, whose brush starts one column inside it;
  // w/2 + 2 for the wide pen, whose dot reaches w/2 from the path and a
  // diagonal step's bump one more).
  Runs(EllipseScratch& scratch, const Box& box, i64 bmW, i64 bmH, i64 up, i64 down, i64 margin) : box_(box) {
    const i64 l = box.l, t = box.t, W = box.W(), H = box.H();
    r0 = std::max<i64>(-t, -up);
    r1 = std::min<i64>(bmH - 1 - t, H - 1 + down);
    if (r0 > r1) return;
    FoldRange(std::max<i64>(r0 - down - 1, 0), std::min(r1 + up + 1, H - 1), H - 1, f0, f1);
    const std::size_t rows = std::size_t(f1 - f0 + 1);
    // At most bmH + up + down + 2 rows feed the raster's rows: sized for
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

  bool ReachesRaster() const { return r0 <= r1; }

  // The run of `runs` (right or left) on local row y; null when none.
  const Span* At(const Span* runs, i64 y) const {
    if (y < 0 || y >= box_.H()) return nullptr;
    const Span* run = &runs[std::max(y, box_.H() - 1 - y) - f0];
    return run->Empty() ? nullptr : run;
  }

  i64 r0 = 0, r1 = -1;    // local rows whose outline or pen can reach the raster
  i64 f0 = 0, f1 = -1;    // the first quarter's rows that feed them
  i64 ax0 = 0, ax1 = -1;  // the right half's window, in local columns
  i64 bx0 = 0, bx1 = -1;  // the left half's, mirrored into the first quarter
  bool shared = false;    // one walk serves both (bx = ax, left = right)
  const Span* right = nullptr;
  const Span* left = nullptr;

 private:
  Box box_;
};

EllipseRows::EllipseRows(Scratch& scratch, const Box& box, int w, i64 width, i64 height)
    : scratch_(scratch), box_(box), w_(w), height_(height) {
  scratch.ellipse.loose.clear();
  const bool thin = w <= 1;
  const i64 up = thin ? 0 : w / 2, down = thin ? 0 : (w - 1) / 2;
  const Runs runs(scratch.ellipse, box, width, height, up, down, thin ? 1 : up + 2);
  if (!runs.ReachesRaster()) return;
  p0_ = std::max<i64>(box.t, 0);
  p1_ = std::min<i64>(box.b - 1, height - 1);
  f0_ = runs.f0;
  right_ = runs.right;
  left_ = runs.left;
  first_ = std::max<i64>(box.t - up, 0);
  last_ = std::min<i64>(box.b - 1 + down, height - 1);
  if (!thin) WideUnions(runs);
}

// Each half of the path is monotone in y, so per row the union of its dots
// is one span. That union is mirror-symmetric: the path is symmetric and the
// dot too, up to one pixel toward -x / -y for even widths (e). So only the
// right half's union is computed, only for rows folded onto one vertical half
// (r -> max(r, H-1-e-r)), as max-plus passes of the dot's profile over the
// path's row extents; the left half is its mirror x -> W-1-e-x. The bodies of
// diagonal steps add a few pixels outside the dots; those are added per
// quarter.
void EllipseRows::WideUnions(const Runs& runs) {
  EllipseScratch& es = scratch_.ellipse;
  const DotProfile& dot = scratch_.line.Dot(w_);
  const int w = w_;
  const i64 l = box_.l, t = box_.t, W = box_.W(), H = box_.H();
  const i64 bmH = height_;
  const i64 down = (w - 1) / 2;  // the pen's reach below a path point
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
      passes(ShiftedSse<true>, ShiftedSse<false>);
    }
#else
    passes(ShiftedSse<true>, ShiftedSse<false>);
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
}

}  // namespace graphics::raster
