// Plain geometry the whole surface shares: points, rectangles, row spans, the
// surface's domain and the clamp that keeps input inside it. Includes nothing
// of the surface itself.
#pragma once

#include <algorithm>
#include <cstdint>

namespace graphics {

// A half-open rectangle: x in [Left, Right), y in [Top, Bottom).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr int Width() const { return IsEmpty() ? 0 : Right - Left; }
  constexpr int Height() const { return IsEmpty() ? 0 : Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The smallest rectangle holding both; an empty operand is ignored.
constexpr TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// The surface's domain: what the program can give it. The picture control
// reports pointer positions in the 16-bit signed range, and every point the
// program draws with comes from it; a box's far edge lies one past its last
// pixel, hence 32,768. Both width sliders give pens of 1 to 50 pixels. The
// program's bitmaps are the picture's size; no side may exceed kMaxSide.
inline constexpr int kMinCoord = -32768;
inline constexpr int kMaxCoord = 32768;
inline constexpr int kMinPenWidth = 1;
inline constexpr int kMaxPenWidth = 50;
inline constexpr int kMaxSide = 8192;

// Each coordinate is clamped on its own, so a point outside the domain moves
// to the domain's edge along each axis separately (a line to it may change
// direction).
constexpr int ClampCoord(int v) { return std::clamp(v, kMinCoord, kMaxCoord); }
constexpr TPoint ClampPoint(int x, int y) { return {ClampCoord(x), ClampCoord(y)}; }
constexpr int ClampPenWidth(int w) { return std::clamp(w, kMinPenWidth, kMaxPenWidth); }
constexpr int ClampSide(int side) { return std::clamp(side, 0, kMaxSide); }

namespace raster {

// Within the domain every coordinate difference fits 17 bits and a product
// of two of them 34; the ellipse's walk keeps terms near 2^52 (see
// shape_quarter.h). 64 bits hold all of it.
using i64 = std::int64_t;

// Division rounding toward -infinity / +infinity; d > 0.
constexpr i64 FloorDiv(i64 n, i64 d) {
  const i64 q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
constexpr i64 CeilDiv(i64 n, i64 d) {
  const i64 q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

// Columns lo..hi of one row, both included; empty when lo > hi. As made it
// is empty with its ends far beyond any coordinate plus any pen, so Widen()
// grows it from nothing.
struct Span {
  static constexpr i64 kFar = i64(1) << 40;
  i64 lo = kFar;
  i64 hi = -kFar;

  constexpr bool Empty() const { return lo > hi; }
  constexpr void Widen(i64 from, i64 to) {
    lo = std::min(lo, from);
    hi = std::max(hi, to);
  }
  friend constexpr bool operator==(const Span&, const Span&) = default;
};

// A span on row y.
struct RowSpan {
  i64 y;
  Span x;
};

// The union of n non-empty spans (a handful): sorts them by their left end
// in place, then gives each run of those that touch or overlap, left to
// right, as give(lo, hi).
template <typename Give>
constexpr void ForEachJoined(Span* s, int n, Give give) {
  for (int i = 1; i < n; ++i) {
    for (int j = i; j > 0 && s[j].lo < s[j - 1].lo; --j) std::swap(s[j], s[j - 1]);
  }
  for (int i = 0; i < n;) {
    const i64 lo = s[i].lo;
    i64 hi = s[i].hi;
    for (++i; i < n && s[i].lo <= hi + 1; ++i) hi = std::max(hi, s[i].hi);
    give(lo, hi);
  }
}

// The same union written back in place, empty spans dropped first. Returns
// how many spans are left.
constexpr int MergeSpans(Span* s, int n) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (!s[i].Empty()) s[m++] = s[i];
  }
  int out = 0;
  ForEachJoined(s, m, [&](i64 lo, i64 hi) { s[out++] = {lo, hi}; });
  return out;
}

// The box l..r-1 x t..b-1 of a rectangle or an ellipse; l < r and t < b.
struct Box {
  i64 l, t, r, b;
  constexpr i64 W() const { return r - l; }
  constexpr i64 H() const { return b - t; }
};

}  // namespace raster
}  // namespace graphics
