#include "graphics/raster_ellipse.h"

#include <algorithm>
#include <cmath>

namespace graphics::raster {

QuarterWalk::QuarterWalk(i64 width, i64 height) {
  const i128 a = width - 1, c = height - 1, p = (height - 1) % 2;
  x = width - 1;
  y = height / 2;
  halfW = width / 2;
  lastRow = height - 1;
  dx = 4 * c * c * (1 - a);
  dy = 4 * a * a * (1 + p);
  err = dx + dy + a * a * p;
  incX = 8 * c * c;
  incY = 8 * a * a;
}

namespace {

// Tuning of the search that enters the quarter near the bitmap. None of
// these values changes a pixel (every search ends on the walk's own points);
// each only trades walking against searching.
//
// Steps of the walk that cost about as much as entering it anywhere (two
// orbits near the curve and a few bisections): a walk of this length is
// preferred to another entry.
constexpr i64 kWalk = 1024;
// FirstPoint enters this many anti-diagonals before where the curve meets
// the window. The path lies within a pixel or two of the curve and the
// curve's point is rounded, so the entry almost always lands before the
// point sought, and a walk of at most kWalk steps reaches it; when not, the
// search below takes over.
constexpr i64 kGuessMargin = 32;
// When that entry was already past the point sought, the search steps back
// by kStepBack anti-diagonals, four times more each time: the first step
// covers any ordinary miss, and a wild one costs only a logarithmic number of
// entries.
constexpr i64 kStepBack = 256;
// Locate starts its two enclosing orbits kEnterBack anti-diagonals before the
// one asked for. Started near the curve they meet within a few dozen steps;
// when they have not met by the anti-diagonal asked for, it starts four
// times further back, and at the latest from the quarter's start, so a miss
// costs a constant factor.
constexpr i64 kEnterBack = 48;
// Leap crosses a stretch of moves along one axis only when the point kProbe
// steps on still moves the same way: shorter stretches (most of them, near
// the quarter's diagonal) are cheaper stepped. The search for the stretch's
// end starts kProbe further.
constexpr i64 kProbe = 16;
// WalkRuns tries a leap after this many moves along one axis in a row.
constexpr i64 kLeapAfter = 16;
// Sign() trusts its long double estimate of 2E - D beyond +-2^100. For boxes
// up to 2^32 on each axis the terms stay below 2^131 and each of the dozen
// operations is off by at most 2^-64 of its size, so the estimate is within
// about 2^71 of the true value: beyond 2^100 its sign is sure, and within it
// the true value is below 2^127, where the wrapped 128-bit value is exact.
constexpr long double kSure = 1.2676506002282294e30L;  // 2^100

// The quarter walk of one box, entered anywhere.
//
// The walk's state at a point is a pure function of the point:
//   dx  = DX(x) = 4c^2(1 - a) + 8c^2(a - x)
//   dy  = DY(y) = 4a^2(1 + p) + 8a^2(y - H/2)                     (p = c mod 2)
//   err = E(x, y) = E0 + 4c^2(a - x)(2 - x) + 4a^2 j(j + 2 + p)    (j = y - H/2)
// since err only ever adds the new dx after each x step and the new dy after
// each y step. So the next point is a fixed map of the current one, and the
// path is the map's orbit from the start. Orbits move by (-1,0), (0,1) or
// (-1,1), so two of them cannot cross without meeting, after which they are
// one. An orbit started strictly inside the path and one strictly outside
// enclose it; once they meet, the merged orbit is the path.
//
// Strictly outside: the path enters row y from row y-1 by a y step, taken
// where 2E <= DY; 2E - DY grows with x on a row, so the whole of row y right
// of the first x where 2E > DY on row y-1 lies right of the path. Strictly
// inside, likewise: the path enters column x from column x+1 by an x step,
// taken where 2E >= DX, which grows with y on a column, so column x above the
// first y where 2E >= DX on column x+1 lies above the path. Both bounds are
// exact; only how soon the two orbits meet is a matter of geometry, and a
// late meeting just moves the start further back.
class Q1Path {
 public:
  struct State {
    i64 x, y;
    i128 dx, dy, err;
    i64 T() const { return y - x; }
  };

  Q1Path(i64 width, i64 height)
      : W_(width),
        H_(height),
        a_(width - 1),
        c_(height - 1),
        p_((height - 1) % 2),
        halfW_(width / 2),
        y0_(height / 2) {}

  i64 HalfW() const { return halfW_; }
  i64 TStart() const { return y0_ - (W_ - 1); }
  // No path point lies on an anti-diagonal beyond this one.
  i64 TLast() const { return (H_ - 1) - halfW_; }

  State Start() const { return At(W_ - 1, y0_); }

  State At(i64 x, i64 y) const {
    const i128 a = a_, c = c_;
    const i128 j = y - y0_;
    State s{x, y, 4 * c * c * (1 - a) + 8 * c * c * (a - x), 4 * a * a * (1 + p_) + 8 * a * a * j, 0};
    s.err = static_cast<i128>(EWrapped(x, y));
    return s;
  }

  // One step of the walk. Off the path (left of the quarter's end, above its
  // start) both tests can fail; such points move diagonally so that every
  // orbit keeps moving. The path itself never meets one, so the map still
  // agrees with the walk wherever the path goes.
  void Step(State& s) const {
    work::Steps();
    const i128 e2 = 2 * s.err;
    bool mx = e2 >= s.dx, my = e2 <= s.dy;
    if (!mx && !my) mx = my = true;
    if (mx) {
      --s.x;
      s.dx += 8 * i128(c_) * c_;
      s.err += s.dx;
    }
    if (my) {
      ++s.y;
      s.dy += 8 * i128(a_) * a_;
      s.err += s.dy;
    }
  }

  // Where the inscribed curve first has x <= X and y >= Y, as an
  // anti-diagonal (a guess for the path's own entry).
  i64 EntryGuess(i64 X, i64 Y) const {
    using ld = long double;
    const ld a = ld(a_), c = ld(c_), yc = ld(c_) / 2;
    const ld u = std::clamp((ld(X) - a / 2) / (a / 2), ld(-1), ld(1));
    const ld v = c > 0 ? std::clamp((ld(Y) - yc) / (c / 2), ld(-1), ld(1)) : ld(0);
    const ld th = std::clamp(std::max(std::acos(u), std::asin(v)), ld(0), ld(1.5707963267948966L));
    const ld t = yc + c / 2 * std::sin(th) - (a / 2 + a / 2 * std::cos(th));
    return i64(std::llround(std::clamp(t, ld(TStart()), ld(TLast()))));
  }

  // True when the path's points on column x - 1 all lie below row y: it
  // enters that column from column x where 2E >= DX, which grows down the
  // column (x > halfW).
  bool BelowColumnEntry(i64 x, i64 y) const {
    if (x <= halfW_ + 1 || y < y0_) return false;
    return Sign(x, y, false) < 0;
  }

  // The first path point with y - x >= t (t <= TLast()).
  State Locate(i64 t) const {
    const i64 tStart = TStart();
    if (t <= tStart) return Start();
    for (i64 back = kEnterBack;; back *= 4) {
      work::Steps();
      const i64 t0 = t - back;
      State s;
      if (t0 <= tStart + 2 || !Enter(t0, t, s)) {
        if (t0 > tStart + 2) continue;
        s = Start();
      }
      while (s.T() < t) Leap(s, t);
      return s;
    }
  }

  // Moves s along its orbit by at least one step and at most to anti-diagonal
  // tCap (> s.T()), crossing a long stretch of x-only or y-only moves at
  // once. Right of the quarter's end column (DX <= 0) and below its start
  // row (DY > 0), an orbit where 2E > DY moves left (x only) for as long as
  // that holds on its row, and one where 2E < DX moves down for as long as
  // that holds on its column; both conditions are monotone, so where the
  // stretch ends is a binary search.
  void Leap(State& s, i64 tCap) const {
    work::Steps();
    const i128 e2 = 2 * s.err;
    const bool mx = e2 >= s.dx, my = e2 <= s.dy;
    if (mx && !my && s.x > halfW_ + kProbe && s.y >= y0_ && Sign(s.x - kProbe, s.y, true) > 0) {
      const i64 first =
          FirstTrueNear(halfW_ + 1, s.x - kProbe, s.x - 2 * kProbe, [&](i64 x) { return Sign(x, s.y, true) > 0; });
      s = At(std::max(first - 1, s.y - tCap), s.y);
      return;
    }
    if (my && !mx && s.x > halfW_ && s.y >= y0_ && s.y + kProbe <= c_ + 2 && Sign(s.x, s.y + kProbe, false) < 0) {
      const i64 first =
          FirstTrueNear(s.y + kProbe, c_ + 2, s.y + 2 * kProbe, [&](i64 y) { return Sign(s.x, y, false) >= 0; });
      s = At(s.x, std::min(first, tCap + s.x));
      return;
    }
    Step(s);
  }

 private:
  // E(x, y) modulo 2^128: exact whenever the true value fits in 127 bits,
  // which holds near the path, though the terms themselves may not.
  u128 EWrapped(i64 x, i64 y) const {
    const u128 a = u128(a_), c = u128(c_), p = u128(p_);
    const u128 j = u128(i128(y) - y0_);
    const u128 e0 = 4 * c * c * (1 - a) + 4 * a * a * (1 + p) + a * a * p;
    return e0 + 4 * c * c * u128(i128(a_) - x) * u128(i128(2) - x) + 4 * a * a * j * (j + 2 + p);
  }

  // Sign of 2E(x, y) - (againstY ? DY(y) : DX(x)) at any lattice point: a
  // long double estimate settles it far from zero, the wrapped exact value
  // near zero (where it fits).
  int Sign(i64 x, i64 y, bool againstY) const {
    using ld = long double;
    const ld a = ld(a_), c = ld(c_), p = ld(p_), j = ld(y - y0_);
    const ld e = 4 * c * c * (1 - a) + 4 * a * a * (1 + p) + a * a * p + 4 * c * c * (a - ld(x)) * (2 - ld(x)) +
                 4 * a * a * j * (j + 2 + p);
    const ld d = againstY ? 4 * a * a * (1 + p) + 8 * a * a * j : 4 * c * c * (1 - a) + 8 * c * c * (a - ld(x));
    const ld v = 2 * e - d;
    if (v > kSure) return 1;
    if (v < -kSure) return -1;
    const State s = At(x, y);
    const i128 exact = static_cast<i128>(2 * u128(s.err) - u128(againstY ? s.dy : s.dx));
    return exact > 0 ? 1 : exact < 0 ? -1 : 0;
  }

  // FirstTrue searching outward from a guess, for boundaries usually close
  // to where the curve says.
  template <typename Pred>
  static i64 FirstTrueNear(i64 lo, i64 hi, i64 guess, Pred pred) {
    guess = std::clamp(guess, lo, hi);
    if (pred(guess)) {
      for (i64 step = 1;; step *= 2) {
        work::Steps();
        const i64 probe = guess - step;
        if (probe <= lo) return FirstTrue(lo, guess - 1, pred);
        if (!pred(probe)) return FirstTrue(probe + 1, guess - 1, pred);
        guess = probe;
      }
    }
    for (i64 step = 1;; step *= 2) {
      work::Steps();
      const i64 probe = guess + step;
      if (probe >= hi) return FirstTrue(guess + 1, hi, pred);
      if (pred(probe)) return FirstTrue(guess + 1, probe - 1, pred);
      guess = probe;
    }
  }

  template <typename Pred>
  static i64 FirstTrue(i64 lo, i64 hi, Pred pred) {  // pred monotone on [lo, hi]; hi + 1 when never
    while (lo <= hi) {
      work::Steps();
      const i64 mid = lo + (hi - lo) / 2;
      if (pred(mid)) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }

  // The inscribed curve's point on anti-diagonal t, rounded: with centre
  // (a/2, yc) and half-axes a/2, c/2, c sin(th) - a cos(th) = 2(t - yc + a/2).
  void CurvePoint(i64 t, i64& x, i64& y) const {
    using ld = long double;
    const ld a = ld(a_), c = ld(c_), yc = ld(c_) / 2;
    const ld r = std::sqrt(a * a + c * c);
    const ld k = std::clamp(2 * (ld(t) - yc + a / 2) / r, ld(-1), ld(1));
    const ld th = std::clamp(std::atan2(a, c) + std::asin(k), ld(0), ld(1.5707963267948966L));
    x = std::clamp(i64(std::llround(a / 2 + a / 2 * std::cos(th))), halfW_, a_);
    y = std::clamp(i64(std::llround(yc + c / 2 * std::sin(th))), y0_ + 1, std::max(c_, y0_ + 1));
  }

  // A path state with y - x <= limit from orbits enclosing the path near the
  // curve's point on anti-diagonal t0; false when they meet too late.
  bool Enter(i64 t0, i64 limit, State& merged) const {
    i64 xu, yu;
    CurvePoint(t0, xu, yu);
    if (xu >= a_ - 1) return false;
    const i64 rowBound = FirstTrueNear(halfW_ + 1, a_ + 2, xu, [&](i64 x) { return Sign(x, yu - 1, true) > 0; });
    const i64 colBound = FirstTrueNear(y0_, c_ + 2, yu, [&](i64 y) { return Sign(xu + 1, y, false) >= 0; });
    State out = At(std::max(rowBound, xu), yu);
    State in = At(xu, std::min(colBound - 1, yu));
    const i64 giveUp = limit + 1;
    while (in.T() < giveUp || out.T() < giveUp) {
      if (in.x == out.x && in.y == out.y) {
        merged = in;
        return merged.T() <= limit;
      }
      const i64 ti = in.T(), to = out.T();
      // The orbit behind moves; when they are level both do. Each stays on
      // its orbit, so they still meet wherever the orbits join.
      if (ti <= to) Leap(in, ti < to ? to : giveUp);
      if (to <= ti) Leap(out, to < ti ? ti : giveUp);
    }
    return false;
  }

  i64 W_, H_, a_, c_, p_, halfW_, y0_;
};

// The first path point that has x <= X and y >= Y, or has left the quarter
// (x < halfW), with the point before it (`prev`, equal to it at the start).
void FirstPoint(const Q1Path& path, i64 X, i64 Y, i64 shortWalk, Q1Path::State& found, Q1Path::State& prev) {
  auto pred = [&](const Q1Path::State& s) { return (s.x <= X && s.y >= Y) || s.x < path.HalfW(); };
  // Walks at most `limit` steps from s; true when it got there.
  auto walkFrom = [&](Q1Path::State s, i64 limit) {
    prev = s;
    for (i64 n = 0; !pred(s); ++n) {
      if (n == limit) {
        found = s;
        return false;
      }
      prev = s;
      path.Step(s);
    }
    found = s;
    return true;
  };
  const i64 tStart = path.TStart(), tLast = path.TLast();
  Q1Path::State lo = path.Start();
  if (pred(lo)) {
    found = prev = lo;
    return;
  }
  if (tLast - tStart <= shortWalk) {
    walkFrom(lo, -1);
    return;
  }
  // Enter just before where the inscribed curve meets the quadrant, then
  // walk; if that guess was off, gallop and bisect on the anti-diagonal
  // (the first point of an anti-diagonal satisfies the predicate from some
  // anti-diagonal on), then walk the last stretch.
  i64 hiT = tLast + 1;  // the first point on or after hiT satisfies pred
  const i64 guess = path.EntryGuess(X, Y) - kGuessMargin;
  if (guess > tStart && guess < hiT) {
    const Q1Path::State s = path.Locate(guess);
    if (pred(s)) {
      hiT = guess;
      for (i64 step = kStepBack;; step *= 4) {
        const i64 t = hiT - step;
        if (t <= tStart) break;
        const Q1Path::State b = path.Locate(t);
        if (!pred(b)) {
          lo = b;
          break;
        }
        hiT = t;
      }
    } else {
      if (walkFrom(s, kWalk)) return;
      lo = found;
    }
  }
  if (hiT == tLast + 1) {
    for (i64 step = 4 * kWalk;; step *= 4) {
      const i64 t = lo.T() + step;
      if (t >= hiT) break;
      const Q1Path::State s = path.Locate(t);
      if (pred(s)) {
        hiT = t;
        break;
      }
      lo = s;
    }
  }
  while (hiT - lo.T() > kWalk) {
    const i64 mid = lo.T() + (hiT - lo.T()) / 2;
    const Q1Path::State s = path.Locate(mid);
    if (pred(s)) {
      hiT = mid;
    } else {
      lo = s;
    }
  }
  walkFrom(lo, -1);
}

}  // namespace

QuarterWalk EnterQuarter(i64 width, i64 height, i64 X, i64 Y) {
  const Q1Path path(width, height);
  Q1Path::State s, prev;
  FirstPoint(path, X, Y, kShortWalk, s, prev);
  QuarterWalk walk(width, height);
  if (s.x < path.HalfW()) {
    // The walk ends before such a point; `prev` is its last one. Its
    // straight tail may still have one.
    const i64 ty = std::max(prev.y + 1, Y);
    if (prev.x <= X && ty <= height - 1) {
      walk.EnterTail(prev.x, ty);
    } else {
      walk.x = path.HalfW() - 1;  // done
    }
    return walk;
  }
  walk.x = s.x, walk.y = s.y, walk.dx = s.dx, walk.dy = s.dy, walk.err = s.err;
  return walk;
}

namespace {

// Q1Runs for the walk's own points; rows below the walk's end stay empty.
void WalkRuns(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, Span* out, i64 shortWalk) {
  work::Steps(std::uint64_t(y1 - y0 + 1));
  for (i64 y = y0; y <= y1; ++y) out[y - y0] = {};
  const Q1Path path(width, height);
  const i64 ya = std::max(y0, height / 2);
  if (ya > y1) return;
  const i64 lowX = wx0 - 1, highX = wx1 + 1;
  auto set = [&](i64 y, i64 lo, i64 hi) {
    work::Steps();
    out[y - y0] = {std::clamp(lo, lowX, highX), std::clamp(hi, lowX, highX)};
  };

  // Often the rows asked for are crossed wholly right of the window (the
  // bitmap lies inside a huge ellipse): the path reaches column highX only
  // below the first row where 2E >= DX on column highX + 1 (see Q1Path),
  // so if that is below y1 every row asked for is reported as highX.
  if (highX + 1 < width - 1 && path.BelowColumnEntry(highX + 1, y1)) {
    for (i64 y = ya; y <= y1; ++y) set(y, highX, highX);
    return;
  }
  Q1Path::State s, prev;
  FirstPoint(path, highX, ya, shortWalk, s, prev);
  const bool ended = s.x < path.HalfW();
  // Rows from ya up to the entry point's row were crossed right of the window.
  const i64 yEndKnown = ended ? prev.y : s.y;
  for (i64 y = ya; y <= std::min(y1, yEndKnown); ++y) set(y, highX, highX);
  if (ended) return;
  if (s.y > y1) {
    return;
  }
  // Inside the window: walk, recording each row's first and last point. The
  // entry row's earlier points, if any, lie right of the window.
  // Long stretches of moves along one axis are crossed by leaps: along a row
  // only its last point matters, down a column each row holds one point.
  i64 row = s.y;
  i64 rowHi = prev.y == s.y && prev.x != s.x ? highX : s.x;
  i64 rowLo = s.x;
  i64 alongRow = 0, alongColumn = 0;
  for (;;) {
    const i64 px = s.x, py = s.y;
    if (alongRow >= kLeapAfter) {
      path.Leap(s, py - (lowX - 1));  // not past column lowX - 1
    } else if (alongColumn >= kLeapAfter) {
      path.Leap(s, y1 + 1 - px);  // not past row y1 + 1
    } else {
      path.Step(s);
    }
    const bool movedX = s.x != px, movedY = s.y != py;
    alongRow = movedX && !movedY ? alongRow + 1 : 0;
    alongColumn = movedY && !movedX ? alongColumn + 1 : 0;
    const bool done = s.x < path.HalfW();
    if (done || movedY) {
      set(row, rowLo, rowHi);
      for (i64 y = py + 1; y < s.y && y <= y1; ++y) set(y, px, px);
    }
    if (done || s.y > y1) return;  // rows below the walk's end stay empty
    if (movedY) row = s.y, rowHi = s.x;
    rowLo = s.x;
    if (s.x < lowX) break;
  }
  // Left of the window from here on, down to the quarter's last row.
  set(row, rowLo, rowHi);
  if (row >= y1) return;
  Q1Path::State endPoint, last;
  FirstPoint(path, path.HalfW() - 1, row, shortWalk, endPoint, last);
  for (i64 y = row + 1; y <= std::min(y1, last.y); ++y) set(y, lowX, lowX);
}

}  // namespace

void Q1Runs(i64 width, i64 height, i64 y0, i64 y1, i64 wx0, i64 wx1, Span* out, i64 shortWalk) {
  WalkRuns(width, height, y0, y1, wx0, wx1, out, shortWalk);
  // The walk moves down at most one row a step, so the rows of the lower
  // half it leaves empty lie below its last point, whose x is W/2: the
  // straight tail.
  const i64 first = std::max(y0, height / 2), last = std::min(y1, height - 1);
  work::Steps(std::uint64_t(std::max<i64>(last - first + 1, 0)));
  const i64 x = std::clamp(width / 2, wx0 - 1, wx1 + 1);
  for (i64 y = first; y <= last; ++y) {
    Span& run = out[y - y0];
    if (run.Empty()) run = {x, x};
  }
}

}  // namespace graphics::raster
