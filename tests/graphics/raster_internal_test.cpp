// The rasterizer's internal shortcuts checked against the plain procedures
// they stand in for: entering the ellipse's quarter walk near the bitmap
// against walking it whole, the per-row union of a wide outline against
// painting its steps one by one, and the clipped thin line against the
// unclipped one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/raster_ellipse.h"
#include "graphics/raster_line.h"
#include "graphics/raster_shapes.h"

namespace {

using graphics::Pixel;
using graphics::raster::i64;
using graphics::raster::QuarterWalk;
using graphics::raster::Span;

// Walks the whole quarter and keeps the runs of rows y0..y1, ends clamped to
// one past the window.
std::vector<Span> WalkedRuns(i64 w, i64 h, i64 y0, i64 y1, i64 wx0, i64 wx1) {
  std::vector<Span> runs(std::size_t(y1 - y0 + 1));
  QuarterWalk walk(w, h);
  while (!walk.Done() && walk.y <= y1) {
    if (walk.y >= y0) {
      Span& r = runs[std::size_t(walk.y - y0)];
      if (r.Empty()) r.hi = walk.x;
      r.lo = walk.x;
    }
    walk.Step();
  }
  for (Span& r : runs) {
    if (r.Empty()) continue;
    r.hi = std::clamp(r.hi, wx0 - 1, wx1 + 1);
    r.lo = std::clamp(r.lo, wx0 - 1, wx1 + 1);
  }
  return runs;
}

std::vector<Span> JumpedRuns(i64 w, i64 h, i64 y0, i64 y1, i64 wx0, i64 wx1) {
  std::vector<Span> runs(std::size_t(y1 - y0 + 1));
  graphics::raster::Q1Runs(w, h, y0, y1, wx0, wx1, runs.data(), 0);
  return runs;
}

// Compares two run tables; empty rows compare equal however they are spelled.
::testing::AssertionResult SameRuns(const std::vector<Span>& want, const std::vector<Span>& got, i64 y0) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const bool we = want[i].Empty(), ge = got[i].Empty();
    if (we != ge || (!we && (want[i].hi != got[i].hi || want[i].lo != got[i].lo))) {
      return ::testing::AssertionFailure()
             << "row " << y0 + i64(i) << ": walked " << (we ? "empty" : "") << " [" << want[i].lo << ", " << want[i].hi
             << "], jumped " << (ge ? "empty" : "") << " [" << got[i].lo << ", " << got[i].hi << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(QuarterEntry, MatchesTheWholeWalkOnEverySmallBox) {
  std::mt19937_64 rng(7);
  for (i64 w = 3; w <= 200; ++w) {
    for (i64 h = 1; h <= 200; h += (w <= 60 ? 1 : 7)) {
      // Windows: the whole quarter, and random slices of rows and columns,
      // including ones left, right, above and below the path.
      for (int k = 0; k < 3; ++k) {
        i64 y0 = h / 2, y1 = h - 1, wx0 = w / 2, wx1 = w - 1;
        if (k > 0) {
          y0 = i64(rng() % std::uint64_t(h + 4)) - 2;
          y1 = y0 + i64(rng() % std::uint64_t(h + 2));
          wx0 = i64(rng() % std::uint64_t(w + 4)) - 2;
          wx1 = wx0 + i64(rng() % std::uint64_t(w / 2 + 3));
        }
        ASSERT_TRUE(SameRuns(WalkedRuns(w, h, y0, y1, wx0, wx1), JumpedRuns(w, h, y0, y1, wx0, wx1), y0))
            << w << " x " << h << ", rows " << y0 << ".." << y1 << ", columns " << wx0 << ".." << wx1;
      }
    }
  }
}

TEST(QuarterEntry, MatchesTheWholeWalkOnLargeBoxes) {
  std::mt19937_64 rng(11);
  for (int k = 0; k < 24; ++k) {
    const i64 w = 3 + i64(rng() % (1u << 21)), h = 1 + i64(rng() % (1u << 21));
    // A picture-sized window somewhere along the quarter.
    const i64 y0 = h / 2 + i64(rng() % std::uint64_t(h / 2 + 1));
    const i64 y1 = y0 + 500;
    const i64 wx0 = w / 2 + i64(rng() % std::uint64_t(w / 2 + 1)), wx1 = wx0 + 600;
    ASSERT_TRUE(SameRuns(WalkedRuns(w, h, y0, y1, wx0, wx1), JumpedRuns(w, h, y0, y1, wx0, wx1), y0))
        << w << " x " << h << ", rows " << y0 << ".." << y1 << ", columns " << wx0 << ".." << wx1;
  }
}

// Entering the quarter lands on the first point the whole quarter has with
// x <= X and y >= Y, also where that point lies on the straight stretch
// below a walk that stopped early, and is done where there is none; from
// there on it goes the same way.
TEST(QuarterEntry, EntersWhereWalkingTheWholeQuarterGets) {
  struct Box {
    i64 w, h;
  };
  // Walks that stop above the bottom row (short ones and ones long enough
  // to be entered by search), and ones that reach it.
  const Box boxes[] = {{3, 10},    {5, 200},  {20, 465}, {3, 20000},    {4, 30000},
                       {7, 60001}, {400, 90}, {41, 41},  {2000, 100000}};
  for (const Box& b : boxes) {
    std::vector<std::pair<i64, i64>> quarter;
    for (QuarterWalk walk(b.w, b.h); !walk.Done(); walk.Step()) quarter.push_back({walk.x, walk.y});
    ASSERT_EQ(quarter.back().second, b.h - 1) << b.w << " x " << b.h << ": the quarter ends above the bottom row";
    for (const i64 X : {b.w - 1, b.w / 2 + 1, b.w / 2, b.w / 2 - 1}) {
      for (int k = 0; k <= 9; ++k) {
        const i64 Y = b.h / 2 + (b.h - b.h / 2) * k / 9 + (k == 9 ? 1 : 0);  // k = 9: below the box
        const auto want =
            std::find_if(quarter.begin(), quarter.end(), [&](const auto& p) { return p.first <= X && p.second >= Y; });
        QuarterWalk got = graphics::raster::EnterQuarter(b.w, b.h, X, Y);
        const std::string at = std::to_string(b.w) + " x " + std::to_string(b.h) +
                               " entered at x <= " + std::to_string(X) + ", y >= " + std::to_string(Y);
        if (want == quarter.end()) {
          EXPECT_TRUE(got.Done()) << at << ": (" << got.x << ", " << got.y << ")";
          continue;
        }
        for (auto p = want; p != quarter.end() && p - want < 40; ++p, got.Step()) {
          ASSERT_FALSE(got.Done()) << at << ": done before (" << p->first << ", " << p->second << ")";
          ASSERT_EQ(std::make_pair(got.x, got.y), *p) << at << ", " << (p - want) << " steps on";
        }
      }
    }
  }
}

// Boxes up to 2^32 - 1 wide cannot be walked whole in a test. There the runs
// found near the bitmap must still be one orbit of the walk (each row's run
// follows from the previous one by the walk's own steps) and lie on the
// ellipse: within two pixels of the inscribed curve.
TEST(QuarterEntry, HugeBoxesGiveAnOrbitOnTheCurve) {
  std::mt19937_64 rng(13);
  int checked = 0;
  for (int k = 0; k < 60; ++k) {
    const i64 w = 3 + i64(rng() % ((std::uint64_t(1) << 32) - 3)), h = 1 + i64(rng() % ((std::uint64_t(1) << 32) - 1));
    const double yc = double(h - 1) / 2, ry = double(h - 1) / 2, xc = double(w - 1) / 2, rx = double(w - 1) / 2;
    // Rows around a random angle, and a window wide enough to hold them.
    const double angle = std::acos(0.0) * double(rng() % 1000) / 1000.0;
    const i64 y0 = std::max<i64>(h / 2, i64(yc + ry * std::sin(angle)) - 100), y1 = y0 + 200;
    const i64 x = i64(xc + rx * std::cos(angle));
    const i64 wx0 = std::max<i64>(w / 2, x - 5000), wx1 = x + 1000;
    const std::vector<Span> runs = JumpedRuns(w, h, y0, y1, wx0, wx1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Span& r = runs[i];
      if (r.Empty() || r.hi > wx1 || r.lo < wx0) continue;
      // Distance of both run ends from the curve, to first order.
      for (const i64 end : {r.lo, r.hi}) {
        const double u = (double(end) - xc) / rx, v = (double(y0) + double(i) - yc) / ry;
        const double f = u * u + v * v - 1, grad = 2 * std::sqrt(u * u / (rx * rx) + v * v / (ry * ry));
        EXPECT_LT(std::abs(f) / grad, 1.5) << w << " x " << h << " row " << y0 + i64(i) << " x " << end;
      }
      ++checked;
      if (i + 1 < runs.size() && runs[i + 1].hi <= wx1 && runs[i + 1].hi >= wx0 && !runs[i + 1].Empty()) {
        // Consecutive rows join by one unit step.
        EXPECT_TRUE(runs[i + 1].hi == r.lo || runs[i + 1].hi == r.lo - 1) << w << " x " << h << " row " << y0 + i64(i);
      }
    }
  }
  EXPECT_GT(checked, 3000);  // the windows did fall on the curve
}

// Every dot row is non-empty and holds the centre column (both centre
// columns for even widths), the dot is symmetric, and its rows widen toward
// the middle: what makes the union of dots along a path that is monotone in
// y a single interval per row.
TEST(PenDot, RowsAreConvexAroundTheCentre) {
  graphics::raster::DotProfile dot;
  for (int w = 2; w <= 3000; w += (w < 200 ? 1 : 97)) {
    graphics::raster::BuildDot(dot, w);
    const int even = w % 2 == 0 ? 1 : 0;
    for (int k = 0; k < w; ++k) {
      ASSERT_LE(dot.lo[k], -even) << "w " << w << " row " << k;
      ASSERT_GE(dot.hi[k], 0) << "w " << w << " row " << k;
      ASSERT_EQ(dot.lo[k], -even - dot.hi[k]) << "w " << w << " row " << k;
      ASSERT_EQ(dot.hi[k], dot.hi[w - 1 - k]) << "w " << w << " row " << k;
      if (k > 0 && k <= w / 2) {
        ASSERT_GE(dot.hi[k], dot.hi[k - 1]) << "w " << w << " row " << k;
      }
    }
  }
}

// Pens too wide for a table compute the dot's rows where they are needed;
// those rows must be the table's rows.
TEST(PenDot, RowsComputedOnDemandEqualTheTable) {
  graphics::raster::DotProfile dot;
  graphics::raster::DotRows rows;
  for (int w : {3, 4, 5, 17, 50, 51, 300, 2047, 60001}) {
    graphics::raster::BuildDot(dot, w);
    const i64 dy0 = -w / 2 - 3, dy1 = (w - 1) / 2 + 3;
    graphics::raster::BuildDotRows(rows, w, dy0, dy1);
    for (i64 dy = dy0; dy <= dy1; ++dy) {
      const std::size_t i = std::size_t(dy - dy0);
      const i64 k = dy + w / 2;
      if (k < 0 || k >= w) {
        ASSERT_TRUE(rows.rows[i].Empty()) << "w " << w << " dy " << dy;
      } else {
        ASSERT_EQ(rows.rows[i].lo, dot.lo[std::size_t(k)]) << "w " << w << " dy " << dy;
        ASSERT_EQ(rows.rows[i].hi, dot.hi[std::size_t(k)]) << "w " << w << " dy " << dy;
      }
    }
  }
}

// The closed outline path of a w x h box, as TCanvas::Ellipse builds it.
std::vector<std::pair<i64, i64>> OutlinePath(i64 w, i64 h) {
  std::vector<std::pair<i64, i64>> quarter, path;
  for (QuarterWalk walk(w, h); !walk.Done(); walk.Step()) quarter.push_back({walk.x, walk.y});
  auto add = [&](i64 x, i64 y) {
    if (path.empty() || path.back() != std::make_pair(x, y)) path.push_back({x, y});
  };
  const std::size_t n = quarter.size();
  for (std::size_t i = 0; i < n; ++i) add(quarter[i].first, quarter[i].second);
  for (std::size_t i = n; i-- > 0;) add(w - 1 - quarter[i].first, quarter[i].second);
  for (std::size_t i = 0; i < n; ++i) add(w - 1 - quarter[i].first, h - 1 - quarter[i].second);
  for (std::size_t i = n; i-- > 0;) add(quarter[i].first, h - 1 - quarter[i].second);
  add(quarter[0].first, quarter[0].second);
  return path;
}

// The ellipse drawn the slow way: the brush strictly inside the 1-px
// outline row by row, then every step of the closed path as its own LineTo.
void SlowEllipse(graphics::TCanvas& canvas, int l, int t, int r, int b) {
  const i64 w = r - l, h = b - t;
  const auto path = OutlinePath(w, h);
  for (i64 y = 0; y < h; ++y) {
    i64 lo = w, hi = -1;
    for (const auto& p : path) {
      if (p.second == y) lo = std::min(lo, p.first), hi = std::max(hi, p.first);
    }
    if (lo + 1 < hi) canvas.FillRect(int(l + lo + 1), int(t + y), int(l + hi), int(t + y + 1));
  }
  canvas.MoveTo(int(l + path[0].first), int(t + path[0].second));
  for (std::size_t i = 1; i < path.size(); ++i) canvas.LineTo(int(l + path[i].first), int(t + path[i].second));
}

std::string FirstDifference(const graphics::TBitmap& want, const graphics::TBitmap& got) {
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      if (want.PixelAt(x, y) != got.PixelAt(x, y)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return {};
}

// The wide outline is painted as one union per half and row, plus the bumps
// the bodies of diagonal steps add outside the dots; the slow way paints
// every step. Boxes partly off the bitmap check the clipped rows too.
TEST(WideEllipse, RowUnionEqualsEveryStepPainted) {
  std::mt19937 rng(5);
  for (int k = 0; k < 34 * 34 + 300; ++k) {
    // Every small box, then larger ones of which the bitmap sees a part.
    const bool small = k < 34 * 34;
    const int w = small ? 3 + k % 34 : 3 + int(rng() % 400), h = small ? 1 + k / 34 : 1 + int(rng() % 400);
    {
      const int pen = 2 + int(rng() % (small ? 13 : 40));
      const int l = small ? int(rng() % 40) - 10 : 30 - int(rng() % std::uint32_t(w + 20));
      const int t = small ? int(rng() % 40) - 10 : 30 - int(rng() % std::uint32_t(h + 20));
      graphics::TBitmap fast(48, 48), slow(48, 48);
      for (graphics::TBitmap* b : {&fast, &slow}) {
        b->Canvas().Pen = {graphics::clRed, pen};
        b->Canvas().Brush = {graphics::clBlue};
      }
      const graphics::TRect changed = fast.Canvas().Ellipse(l, t, l + w, t + h);
      SlowEllipse(slow.Canvas(), l, t, l + w, t + h);
      ASSERT_EQ(FirstDifference(slow, fast), "") << w << " x " << h << " at (" << l << ", " << t << "), pen " << pen;
      // The reported area holds every changed pixel and is tight.
      graphics::TRect bbox{1 << 20, 1 << 20, -1, -1};
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
          if (fast.PixelAt(x, y) == 0xFF000000u) continue;
          bbox = {std::min(bbox.Left, x), std::min(bbox.Top, y), std::max(bbox.Right, x + 1),
                  std::max(bbox.Bottom, y + 1)};
        }
      }
      if (bbox.Right < 0) bbox = {};
      ASSERT_EQ(changed, bbox) << w << " x " << h << " at (" << l << ", " << t << "), pen " << pen;
    }
  }
}

// Above the table's width the ellipse's outline is drawn step by step with
// dots computed per use; the slow way must still agree, also where the
// pen's edge crosses the bitmap.
TEST(WideEllipse, PensWiderThanTheTableDrawEveryStep) {
  const int pen = graphics::raster::kMaxProfileWidth + 3;
  const int far = pen / 2 - 20;  // the dots' edges pass over the bitmap
  for (const auto& box : {std::array<int, 4>{10, 12, 40, 30}, std::array<int, 4>{far, 5, far + 23, 44},
                          std::array<int, 4>{-far - 30, -far - 9, -far, -far + 17}}) {
    graphics::TBitmap fast(48, 48), slow(48, 48);
    for (graphics::TBitmap* b : {&fast, &slow}) {
      b->Canvas().Pen = {graphics::clRed, pen};
      b->Canvas().Brush = {graphics::clBlue};
    }
    fast.Canvas().Ellipse(box[0], box[1], box[2], box[3]);
    SlowEllipse(slow.Canvas(), box[0], box[1], box[2], box[3]);
    EXPECT_EQ(FirstDifference(slow, fast), "") << box[0] << ", " << box[1];
  }
}

// The 1-px line clipped to a small bitmap, from end points anywhere in int:
// each painted pixel is checked against the line's exact value, and the
// painted count against the columns (or rows) that fall on the bitmap.
TEST(ThinLine, ClippedLineIsTheExactLine) {
  std::mt19937_64 rng(17);
  const int kSide = 40;
  for (int k = 0; k < 4000; ++k) {
    auto coord = [&]() -> int {
      switch (rng() % 3) {
        case 0: return int(rng() % 80) - 20;
        case 1: return int(i64(rng() % 20000) - 10000);
        default: return int(std::int32_t(std::uint32_t(rng())));
      }
    };
    const int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    graphics::TBitmap bitmap(kSide, kSide);
    bitmap.Canvas().Pen = {graphics::clWhite, 1};
    bitmap.Canvas().MoveTo(x1, y1);
    bitmap.Canvas().LineTo(x2, y2);
    // Expected pixels: for each step t, major coordinate and the rounded minor.
    const i64 dx = i64(x2) - x1, dy = i64(y2) - y1;
    const bool flat = std::llabs(dx) >= std::llabs(dy);
    const i64 n = std::max(std::llabs(dx), std::llabs(dy));
    std::vector<char> want(kSide * kSide, 0);
    if (n > 0) {
      const i64 da = flat ? dx : dy, db = flat ? dy : dx, a1 = flat ? x1 : y1, b1 = flat ? y1 : x1;
      const i64 s = da > 0 ? 1 : -1;
      for (i64 a = 0; a < kSide; ++a) {
        const i64 t = (a - a1) * s;
        if (t < 0 || t >= n) continue;
        // minor = ceil(b1 + t*db/n - 1/2) computed with 128-bit integers
        const graphics::raster::i128 num = graphics::raster::i128(2) * t * db - n;
        const graphics::raster::i128 den = graphics::raster::i128(2) * n;
        graphics::raster::i128 q = num / den;
        if (num % den != 0 && num > 0) ++q;
        const graphics::raster::i128 b = b1 + q;
        if (b < 0 || b >= kSide) continue;
        const int px = int(flat ? a : b), py = int(flat ? b : a);
        want[std::size_t(py * kSide + px)] = 1;
      }
    }
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        ASSERT_EQ(bitmap.PixelAt(x, y) != 0xFF000000u, want[std::size_t(y * kSide + x)] != 0)
            << "(" << x1 << ", " << y1 << ") -> (" << x2 << ", " << y2 << ") at (" << x << ", " << y << ")";
      }
    }
  }
}

// Drawing the latest untouched snapshot back copies only what changed since
// it was taken. Whatever happened in between (drawing, new snapshots, drawing
// on the snapshot, writes through MutableBits), the picture must then equal
// the snapshot, and every pixel that changed must lie in the reported area.
TEST(SnapshotShortcut, EqualsAFullCopyThroughMixedOperations) {
  std::mt19937 rng(23);
  graphics::TBitmap picture(64, 48), snapshot;
  auto& canvas = picture.Canvas();
  for (int k = 0; k < 3000; ++k) {
    const int op = int(rng() % 6);
    const int x = int(rng() % 90) - 13, y = int(rng() % 70) - 11;
    canvas.Pen = {graphics::TColor(rng() & 0xFFFFFF), 1 + int(rng() % 9)};
    canvas.Brush = {graphics::TColor(rng() & 0xFFFFFF)};
    if (op == 0) {
      snapshot.Assign(picture);
    } else if (op == 1) {
      const std::vector<Pixel> before(picture.Bits(), picture.Bits() + 64 * 48);
      const graphics::TRect r = canvas.Draw(0, 0, snapshot);
      if (snapshot.Empty()) continue;
      for (int i = 0; i < 64 * 48; ++i) {
        ASSERT_EQ(picture.Bits()[i], snapshot.Bits()[i]) << "step " << k << " pixel " << i;
        const int px = i % 64, py = i / 64;
        const bool inside = px >= r.Left && px < r.Right && py >= r.Top && py < r.Bottom;
        ASSERT_TRUE(before[std::size_t(i)] == picture.Bits()[i] || inside) << "step " << k << " pixel " << i;
      }
    } else if (op == 2) {
      canvas.Ellipse(x, y, x + int(rng() % 40), y + int(rng() % 40));
    } else if (op == 3) {
      canvas.Rectangle(x, y, x + int(rng() % 40), y + int(rng() % 40));
    } else if (op == 4) {
      canvas.LineTo(x, y);
    } else if (rng() % 8 == 0) {
      picture.MutableBits()[rng() % (64 * 48)] ^= 0xFFu;  // an untracked change
    } else {
      snapshot.Canvas().LineTo(x, y);  // the snapshot is no longer untouched
    }
  }
}

}  // namespace
