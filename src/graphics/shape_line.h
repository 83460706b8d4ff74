// Lines: the 1-px line, and the wide pen (its dot and the body of a wide
// segment). Coordinates are the domain's (geometry.h), held in 64 bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/shape_sink.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

namespace detail {

// The line along its major axis a (x for flat lines, y for steep ones), with
// b the minor coordinate: for step t = 0..D-1, a = a1 + s*t and
// b = b1 + floor((2*t*db + D - 1) / (2*D)), which is the exact value rounded
// to nearest with ties toward the smaller coordinate. Only the steps whose
// pixels land on the raster are visited. D and |db| are at most 2^16 and the
// coordinates 2^15 beyond the raster, so every product below stays under 2^36.
template <bool kSteep, ShapeSink Sink>
void MajorAxisLine(Sink& sink, i64 a1, i64 b1, i64 a2, i64 b2) {
  const i64 majorSize = kSteep ? sink.Height() : sink.Width();
  const i64 minorSize = kSteep ? sink.Width() : sink.Height();
  const i64 s = a2 > a1 ? 1 : -1;
  const i64 D = (a2 - a1) * s;
  const i64 db = b2 - b1;
  if (std::max(b1, b2) < 0 || std::min(b1, b2) >= minorSize) return;

  i64 t0 = 0, t1 = D - 1;
  if (s > 0) {
    t0 = std::max(t0, -a1);
    t1 = std::min(t1, majorSize - 1 - a1);
  } else {
    t0 = std::max(t0, a1 - (majorSize - 1));
    t1 = std::min(t1, a1);
  }
  if (t0 > t1) return;
  if (std::min(b1, b2) < 0 || std::max(b1, b2) >= minorSize) {
    // b(t) >= 0 and b(t) <= minorSize - 1 as bounds on 2*t*db.
    const i64 lowBound = -2 * D * b1 - D + 1;
    const i64 highBound = 2 * D * (minorSize - b1) - D;
    if (db > 0) {
      t0 = std::max(t0, CeilDiv(lowBound, 2 * db));
      t1 = std::min(t1, FloorDiv(highBound, 2 * db));
    } else if (db < 0) {
      t0 = std::max(t0, CeilDiv(-highBound, -2 * db));
      t1 = std::min(t1, FloorDiv(-lowBound, -2 * db));
    }
    if (t0 > t1) return;
  }

  const i64 twoD = 2 * D;
  i64 b = b1, rem = D - 1;
  if (t0 != 0) {
    const i64 num = 2 * t0 * db + D - 1;
    const i64 q = FloorDiv(num, twoD);
    b = b1 + q, rem = num - q * twoD;
  }
  i64 a = a1 + s * t0;
  const i64 aLast = a1 + s * t1;
  if (db == 0 && !kSteep) {
    sink.Paint(b, std::min(a, aLast), std::max(a, aLast), Ink::Pen);
    return;
  }
  // The pixels' box, said first: the major axis from step t0 to t1, the
  // minor one from b(t0) to b(t1) (b is monotone).
  const i64 bLast = b1 + FloorDiv(2 * t1 * db + D - 1, twoD);
  const int amin = int(std::min(a, aLast)), amax = int(std::max(a, aLast));
  const int bmin = int(std::min(b, bLast)), bmax = int(std::max(b, bLast));
  if constexpr (kSteep) {
    sink.Pixels(bmin, amin, bmax, amax);
  } else {
    sink.Pixels(amin, bmin, amax, bmax);
  }
  const i64 twoStep = 2 * db;
  for (i64 t = t0;; ++t) {
    if constexpr (kSteep) {
      sink.Plot(static_cast<int>(b), static_cast<int>(a));
    } else {
      sink.Plot(static_cast<int>(a), static_cast<int>(b));
    }
    if (t == t1) break;
    a += s;
    rem += twoStep;
    if (db >= 0) {
      if (rem >= twoD) {
        rem -= twoD;
        ++b;
      }
    } else if (rem < 0) {
      rem += twoD;
      --b;
    }
  }
}

}  // namespace detail

// The 1-px line from (x1, y1) toward (x2, y2): max(|dx|, |dy|) pixels, the
// start painted, the end not. Along the major axis one pixel per step; the
// minor coordinate is the exact line value rounded to nearest, ties to the
// smaller coordinate. Gives the pixels on the raster one by one (a
// horizontal line as one span).
template <ShapeSink Sink>
void ThinLine(Sink& sink, i64 x1, i64 y1, i64 x2, i64 y2) {
  const i64 adx = x2 > x1 ? x2 - x1 : x1 - x2;
  const i64 ady = y2 > y1 ? y2 - y1 : y1 - y2;
  if (adx == 0 && ady == 0) return;
  if (adx >= ady) {
    detail::MajorAxisLine<false>(sink, x1, y1, x2, y2);
  } else {
    detail::MajorAxisLine<true>(sink, y1, x1, y2, x2);
  }
}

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

  // The dot centred on (cx, cy) on row y; empty where it misses the row.
  Span On(i64 cx, i64 cy, i64 y) const {
    const i64 k = y - cy + width / 2;
    if (k < 0 || k >= width) return {};
    return {cx + lo[std::size_t(k)], cx + hi[std::size_t(k)]};
  }
};

// Rebuilds `dot` for width w >= 2 (reusing its storage). O(w^2) time.
void BuildDot(DotProfile& dot, int w);

// The dot of the latest width, kept so that drawing allocates only when the
// pen width changes.
struct LineScratch {
  DotProfile dot;
  const DotProfile& Dot(int w) {
    if (dot.width != w) BuildDot(dot, w);
    return dot;
  }
};

// Walks the rows of a wide segment's body from top to bottom, giving each
// row's covered columns.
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
  // Gives the current row through row yEnd of that stretch, one span a
  // row, then continues after it. The hot loop of every long wide line.
  template <ShapeSink Sink>
  void FastRows(Sink& sink, i64 yEnd) {
    const int count = int(yEnd - row_ + 1);
    if (kind_ != Kind::Slanted) {
      sink.Column(row_, count, SameSpan{{left_, right_}});
    } else {
      Edge& l = edges_[leftEdge_];
      Edge& r = edges_[rightEdge_];
      sink.Column(row_, count, [&l, &r] {
        work::Steps();
        const Span x{l.x, r.x - 1};
        l.Advance();
        r.Advance();
        return x;
      });
    }
    row_ = yEnd + 1;
  }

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

// The wide segment P1 -> P2 (w >= 2): both dots and the body between them,
// each pixel given once per row. A zero-length segment is its dot.
template <ShapeSink Sink>
void WideLine(Sink& sink, LineScratch& scratch, int w, i64 x1, i64 y1, i64 x2, i64 y2) {
  const DotProfile& dot = scratch.Dot(w);
  const i64 half = w / 2;
  const i64 first = std::max<i64>(std::min(y1, y2) - half, 0);
  const i64 last = std::min<i64>(std::max(y1, y2) + (w - 1) / 2, sink.Height() - 1);
  if (first > last) return;
  const bool hasBody = x1 != x2 || y1 != y2;
  BodyRows body(x1, y1, x2, y2, w, first, last);
  // Rows no dot reaches and where the body is bounded by its long sides
  // alone go in one stretch.
  const i64 dotTop = std::min(y1, y2) + (w - 1) / 2, dotBottom = std::max(y1, y2) - half;
  const i64 fast0 = std::max(body.FastFirst(), dotTop + 1), fast1 = std::min(body.FastLast(), dotBottom - 1);
  for (i64 y = first; y <= last; ++y) {
    work::Steps();
    if (hasBody && y == fast0 && fast0 <= fast1) {
      body.FastRows(sink, fast1);
      y = fast1;
      continue;
    }
    Span iv[4];
    int n = 0;
    if (const Span d = dot.On(x1, y1, y); !d.Empty()) iv[n++] = d;
    if (hasBody) {
      if (const Span d = dot.On(x2, y2, y); !d.Empty()) iv[n++] = d;
      n += body.Next(iv + n);
    }
    // Their union, each pixel once.
    ForEachJoined(iv, n, [&](i64 lo, i64 hi) { sink.Paint(y, lo, hi, Ink::Pen); });
  }
}

}  // namespace graphics::raster
