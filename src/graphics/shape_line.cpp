#include "graphics/shape_line.h"

#include <cmath>

#include "graphics/shape_quarter.h"

namespace graphics::raster {

void BuildDot(DotProfile& dot, int w) {
  dot.width = w;
  dot.lo.assign(std::size_t(w), 1);
  dot.hi.assign(std::size_t(w), 0);
  const int half = w / 2;
  // The dot is the filled w x w ellipse: each row spans its outline's
  // leftmost to rightmost pixel, and the outline is the quarter mirrored.
  if (w == 2) {
    for (int k = 0; k < 2; ++k) dot.lo[k] = -1, dot.hi[k] = 0;
  } else {
    QuarterWalk walk(w, w);
    i64 lastRow = -1;
    while (!walk.Done()) {
      if (walk.y != lastRow) {
        // First point of a row: its rightmost pixel.
        const int r = static_cast<int>(walk.y), mirror = w - 1 - r;
        const int right = static_cast<int>(walk.x) - half, left = w - 1 - static_cast<int>(walk.x) - half;
        dot.lo[r] = left, dot.hi[r] = right;
        dot.lo[mirror] = left, dot.hi[mirror] = right;
        lastRow = walk.y;
      }
      walk.Step();
    }
  }
  // Extras of the unit diagonal steps: body minus both dots.
  for (int dir = 0; dir < 2; ++dir) {
    auto& extras = dot.extras[dir];
    extras.clear();
    const i64 ex = dir == 0 ? 1 : -1;
    BodyRows body(0, 0, ex, 1, w, -i64(w) - 2, i64(w) + 2);
    for (i64 y = -i64(w) - 2; y <= i64(w) + 2; ++y) {
      Span iv[2];
      const int n = body.Next(iv);
      for (int i = 0; i < n; ++i) {
        for (i64 x = iv[i].lo; x <= iv[i].hi; ++x) {
          work::Steps();
          bool covered = false;
          for (int e = 0; e < 2 && !covered; ++e) {
            const i64 cx = e == 0 ? 0 : ex, cy = e == 0 ? 0 : 1;
            const i64 k = y - cy + half;
            covered = k >= 0 && k < w && x - cx >= dot.lo[k] && x - cx <= dot.hi[k];
          }
          if (covered) continue;
          if (!extras.empty() && extras.back().y == y && extras.back().x.hi == x - 1) {
            extras.back().x.hi = x;
          } else {
            extras.push_back({y, {x, x}});
          }
        }
      }
    }
  }
}

void BodyRows::Edge::Init(i64 xa, i64 ya, i64 xb, i64 yb, i64 rowFirst, i64 rowLast) {
  if (ya == yb) return;  // horizontal edges never cross a row
  if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
  first = std::max(ya, rowFirst);
  last = std::min(yb - 1, rowLast);
  if (first > last) return;
  den = yb - ya;
  const i64 ddx = xb - xa;
  stepQ = FloorDiv(ddx, den);
  stepR = ddx - stepQ * den;
  const i64 num = (first - ya) * ddx;  // below 2^34
  const i64 q = CeilDiv(num, den);
  x = xa + q;
  resid = num - q * den;
}

BodyRows::BodyRows(i64 x1, i64 y1, i64 x2, i64 y2, int w, i64 first, i64 last) : row_(first) {
  const i64 dx = x2 - x1, dy = y2 - y1;
  const i64 half = w / 2;
  if (dy == 0) {
    kind_ = Kind::Horizontal;
    top_ = y1 - half;
    bottom_ = top_ + w - 1;
    left_ = std::min(x1, x2);
    right_ = std::max(x1, x2);
    fastFirst_ = std::max(top_, first), fastLast_ = std::min(bottom_, last);
    return;
  }
  if (dx == 0) {
    kind_ = Kind::Vertical;
    top_ = std::min(y1, y2);
    bottom_ = std::max(y1, y2);
    left_ = x1 - half;
    right_ = left_ + w - 1;
    fastFirst_ = std::max(top_, first), fastLast_ = std::min(bottom_, last);
    return;
  }
  kind_ = Kind::Slanted;
  const double adx = std::fabs(double(dx)), ady = std::fabs(double(dy));
  const double len = std::sqrt(adx * adx + ady * ady);
  const double wx = double(w) * ady / len, wy = double(w) * adx / len;
  const i64 nx = static_cast<i64>(std::floor(wx / 2 + 0.5)), ny = static_cast<i64>(std::floor(wy / 2 + 0.5));
  const i64 mx = static_cast<i64>(std::floor((wx + 1) / 2 + 0.5)),
            my = static_cast<i64>(std::floor((wy + 1) / 2 + 0.5));
  const bool sameSign = (dx > 0) == (dy > 0);
  const i64 ax = -nx, ay = sameSign ? ny : -ny;
  const i64 bx = mx, by = sameSign ? -my : my;
  const i64 vx[4] = {x1 + ax, x1 + bx, x2 + bx, x2 + ax};
  const i64 vy[4] = {y1 + ay, y1 + by, y2 + by, y2 + ay};
  top_ = *std::min_element(vy, vy + 4);
  bottom_ = *std::max_element(vy, vy + 4) - 1;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    edges_[i].Init(vx[i], vy[i], vx[j], vy[j], first, last);
  }
  // Between the two caps (edges 0 and 2, one at each end) only the long
  // sides (edges 1 and 3) cross a row.
  const Edge& a = edges_[1];
  const Edge& c = edges_[3];
  i64 lo = std::max(a.first, c.first), hi = std::min(a.last, c.last);
  for (const Edge* cap : {&edges_[0], &edges_[2]}) {
    if (cap->first > cap->last || cap->last < lo || cap->first > hi) continue;
    if (cap->first <= lo) {
      lo = cap->last + 1;
    } else if (cap->last >= hi) {
      hi = cap->first - 1;
    } else {
      hi = lo - 1;  // a cap inside the stretch: leave it all to Next()
    }
  }
  fastFirst_ = lo, fastLast_ = hi;
  if (lo <= hi) {
    // Their order along the row is the same on every row of the stretch;
    // compare where they are on its first row.
    // Each product below 2^34, each comparison's below 2^52.
    const i64 xa = vx[1] * (vy[2] - vy[1]) + (lo - vy[1]) * (vx[2] - vx[1]);
    const i64 xc = vx[3] * (vy[0] - vy[3]) + (lo - vy[3]) * (vx[0] - vx[3]);
    // Compare xa / (vy2 - vy1) with xc / (vy0 - vy3), both denominators non-zero.
    const i64 da = vy[2] - vy[1], dc = vy[0] - vy[3];
    const bool aLeft = (da > 0) == (dc > 0) ? xa * dc < xc * da : xa * dc > xc * da;
    leftEdge_ = aLeft ? 1 : 3;
    rightEdge_ = aLeft ? 3 : 1;
  }
}

int BodyRows::Next(Span out[2]) {
  work::Steps();
  const i64 y = row_++;
  if (y < top_ || y > bottom_) return 0;
  switch (kind_) {
    case Kind::Horizontal:
    case Kind::Vertical: out[0] = {left_, right_}; return 1;
    case Kind::Slanted: break;
  }
  i64 cross[4];
  int n = 0;
  for (Edge& e : edges_) {
    if (y >= e.first && y <= e.last) {
      cross[n++] = e.x;
      e.Advance();
    }
  }
  for (int i = 1; i < n; ++i) {  // at most four values
    for (int j = i; j > 0 && cross[j] < cross[j - 1]; --j) std::swap(cross[j], cross[j - 1]);
  }
  int count = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    if (cross[i] < cross[i + 1]) out[count++] = {cross[i], cross[i + 1] - 1};
  }
  return count;
}

}  // namespace graphics::raster
