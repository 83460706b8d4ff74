// Properties of the drawing surface that hold for whole families of inputs:
// extents, symmetry, line shape, clipping, extreme coordinates, snapshots,
// colour resolution, repaint areas and pen state. Each table row is a case a
// plausible fault would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "draw_cases.h"
#include "reference_raster.h"

namespace graphics_test {
namespace {

using namespace graphics;

// Opaque black is what a new bitmap holds, so Painted and PaintedSet read it as untouched; a shape
// drawn in black would be invisible to them.
constexpr Pixel kBlack = 0xFF000000u;
constexpr Pixel kWhite = 0xFFFFFFFFu;

using Draw = std::function<void(TCanvas&)>;
using Pixels = std::vector<Pixel>;

// Rows have no padding, so the pixels are one run of Width * Height values. The copy stays as it
// is when the bitmap is drawn on later.
Pixels Copy(const TBitmap& b) { return Pixels(b.Bits(), b.Bits() + std::size_t(b.Width()) * b.Height()); }

// What `draw` leaves on a black w x h bitmap whose canvas starts with a white
// pen of `penWidth` and a red brush.
Pixels Picture(int w, int h, int penWidth, const Draw& draw) {
  // A new bitmap for each call also means a new canvas: the pen starts at (0, 0) and nothing
  // carries over between two pictures that are compared.
  TBitmap b(w, h);
  TCanvas& c = b.Canvas();
  c.Pen = {clWhite, penWidth};
  c.Brush.Color = clRed;
  draw(c);
  return Copy(b);
}

// Half-open bounding box of the pixels that satisfy `pick`.
TRect BoundsOf(const Pixels& p, int w, const std::function<bool(Pixel)>& pick) {
  // The inverted start values lose to the first pixel found. With w = 100, index 205 is the pixel
  // (5, 2) and gives {5, 2, 6, 3}; Right and Bottom are one past it. If nothing is picked, Left is
  // still INT_MAX and an empty rectangle at the origin is returned.
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!pick(p[i])) continue;
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
  }
  return r.Left == INT_MAX ? TRect{} : r;
}
TRect Painted(const Pixels& p, int w) {
  return BoundsOf(p, w, [](Pixel v) { return v != kBlack; });
}

// An empty inner rectangle is held wherever its coordinates lie, so a report or change of nothing
// passes; an empty outer one holds no painted area.
bool Holds(const TRect& outer, const TRect& inner) {
  return inner.IsEmpty() || (outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
                             outer.Bottom >= inner.Bottom);
}

// The bounding box of the pixels that differ between two rasters.
TRect Changed(const Pixels& before, const Pixels& after, int w) {
  // Both rasters must have the same width and size, as one index addresses both. A pixel
  // overwritten with its old value does not show up here, so the box can be smaller than the area
  // drawn.
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
  }
  return r.Left == INT_MAX ? TRect{} : r;
}

// ---------------------------------------------------------------------------
// Extents: a wide outline is centred on the box's edge, odd widths
// symmetric, even widths one pixel further out towards -x / -y.

TEST(Extents, OutlinesAndFillsOfTheSameBox) {
  struct Row {
    const char* shape;
    int width;
    TRect all;    // every painted pixel
    TRect brush;  // the pixels left in the brush's colour (rectangles)
  };
  // On each edge line the outline covers w / 2 pixels before it and (w - 1) / 2 after it, in
  // integer division. The box's edge lines are x = 100 and x = 299: width 2 covers 99..100 and
  // 298..299, so the whole runs from 99 to 300 and the brush from 101 to 298; width 50 covers
  // 75..124 and 274..323.
  const Row rows[] = {
      {"rect", 1, {100, 80, 300, 230}, {101, 81, 299, 229}},
      {"rect", 2, {99, 79, 300, 230}, {101, 81, 298, 228}},
      {"rect", 3, {99, 79, 301, 231}, {102, 82, 298, 228}},
      {"rect", 5, {98, 78, 302, 232}, {103, 83, 297, 227}},
      {"rect", 50, {75, 55, 324, 254}, {125, 105, 274, 204}},
      {"ellipse", 1, {100, 80, 300, 230}, {}},
      {"ellipse", 2, {99, 79, 300, 230}, {}},
      {"ellipse", 3, {99, 79, 301, 231}, {}},
      {"ellipse", 5, {98, 78, 302, 232}, {}},
      {"ellipse", 50, {75, 55, 324, 254}, {}},
  };
  for (const Row& row : rows) {
    const bool rect = std::string(row.shape) == "rect";
    const Pixels p = Picture(608, 496, row.width,
                             [&](TCanvas& c) { rect ? c.Rectangle(100, 80, 300, 230) : c.Ellipse(100, 80, 300, 230); });
    EXPECT_EQ(Painted(p, 608), row.all) << row.shape << " w" << row.width << ": " << Text(Painted(p, 608));
    if (rect) {
      const TRect brush = BoundsOf(p, 608, [](Pixel v) { return v == 0xFFFF0000u; });
      EXPECT_EQ(brush, row.brush) << row.shape << " w" << row.width << " brush: " << Text(brush);
    }
  }
}

// ---------------------------------------------------------------------------
// Symmetry: the corners may come in any order.

TEST(Symmetry, CornerOrderDoesNotMatter) {
  // The boxes go down to one pixel a side and include one that starts left of the bitmap; a pen of
  // 49 is wider than several of them, so that their outlines run into each other.
  const TRect boxes[] = {{100, 80, 300, 230}, {10, 10, 11, 11}, {10, 10, 12, 40},  {10, 10, 40, 12},
                         {10, 10, 13, 13},    {5, 5, 60, 7},    {-20, 30, 70, 31}, {33, 21, 50, 60}};
  const int widths[] = {1, 2, 3, 10, 49};
  for (const bool rect : {true, false}) {
    for (const TRect& b : boxes) {
      for (const int w : widths) {
        const auto draw = [&](int x1, int y1, int x2, int y2) {
          return Picture(160, 120, w,
                         [&](TCanvas& c) { rect ? c.Rectangle(x1, y1, x2, y2) : c.Ellipse(x1, y1, x2, y2); });
        };
        // The ordered corners give the reference picture, and the three other ways to name the
        // same box must match it pixel for pixel, with the brush area included.
        const Pixels first = draw(b.Left, b.Top, b.Right, b.Bottom);
        const Pixels orders[] = {draw(b.Right, b.Top, b.Left, b.Bottom), draw(b.Left, b.Bottom, b.Right, b.Top),
                                 draw(b.Right, b.Bottom, b.Left, b.Top)};
        for (const Pixels& other : orders) {
          const std::string diff = DiffPixels(first.data(), other.data(), 160, 120, 3);
          EXPECT_TRUE(diff.empty()) << (rect ? "rect " : "ellipse ") << Text(b) << " w" << w << ": " << diff;
        }
      }
    }
  }
}

// A 1-px ellipse is its quarter mirrored both ways, so the picture is
// symmetric about both centre lines of its box, for every box size.
TEST(Symmetry, ThinEllipsesMirrorAboutTheirBox) {
  // The largest box ends at x = 33 and y = 34, inside the 40 x 40 picture; a clipped ellipse would
  // fail for the wrong reason.
  for (int W = 1; W <= 30; ++W) {
    for (int H = 1; H <= 30; ++H) {
      const int l = 3, t = 4;
      const Pixels p = Picture(40, 40, 1, [&](TCanvas& c) { c.Ellipse(l, t, l + W, t + H); });
      int asymmetric = 0;
      for (int y = 0; y < 40 && asymmetric == 0; ++y) {
        for (int x = 0; x < 40; ++x) {
          const Pixel v = p[std::size_t(y) * 40 + x];
          // A box from l to l + W - 1 mirrors x to the sum of both ends minus x: with l = 3 and W
          // = 4 the columns are 3..6, and x = 3 maps to 6.
          const int mx = 2 * l + W - 1 - x, my = 2 * t + H - 1 - y;
          const bool inBox = x >= l && x < l + W && y >= t && y < t + H;
          // The mirrored indices are read for pixels inside the box alone; for others they can be
          // negative, as with W = 1 and x = 39, where mx is -33.
          if (!inBox) {
            asymmetric += v != kBlack;  // nothing outside the box
          } else if (v != p[std::size_t(y) * 40 + mx] || v != p[std::size_t(my) * 40 + x]) {
            ++asymmetric;
          }
        }
      }
      EXPECT_EQ(asymmetric, 0) << W << "x" << H;
    }
  }
}

// ---------------------------------------------------------------------------
// Thin lines.

std::set<std::pair<int, int>> PaintedSet(const Pixels& p, int w) {
  // Colour is dropped here: the set holds the positions of all non-black pixels, which lets
  // pictures be joined and compared as shapes.
  std::set<std::pair<int, int>> s;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != kBlack) s.insert({static_cast<int>(i % w), static_cast<int>(i / w)});
  }
  return s;
}

TEST(ThinLine, PixelCountEndsConnectivityAndReversal) {
  // Steep and flat slopes in all sign combinations, both axes, exact diagonals and slopes of 1/2
  // that hit ties. From (300, 240) each end stays on the 608 x 496 bitmap, so that counting pixels
  // is not upset by clipping.
  const TPoint dirs[] = {{10, 5},  {-10, 5}, {10, -5},  {-10, -5}, {5, 10},  {-5, -10}, {7, 3},    {3, -7},
                         {1, 0},   {0, 1},   {-1, 0},   {1, 1},    {-3, -3}, {100, 1},  {1, -100}, {2, 1},
                         {-2, -1}, {6, 3},   {123, 77}, {-40, 41}, {200, 0}, {0, -150}};
  const TPoint from{300, 240};
  for (const TPoint d : dirs) {
    const TPoint to{from.X + d.X, from.Y + d.Y};
    const auto forward = PaintedSet(Picture(608, 496, 1,
                                            [&](TCanvas& c) {
                                              c.MoveTo(from.X, from.Y);
                                              c.LineTo(to.X, to.Y);
                                            }),
                                    608);
    const auto backward = PaintedSet(Picture(608, 496, 1,
                                             [&](TCanvas& c) {
                                               c.MoveTo(to.X, to.Y);
                                               c.LineTo(from.X, from.Y);
                                             }),
                                     608);
    const std::string at = "(" + std::to_string(d.X) + ", " + std::to_string(d.Y) + ")";
    // A thin line paints its start but not its end: the step (7, 3) gives 7 pixels, x = 300 to
    // 306, and leaves 307 clear.
    EXPECT_EQ(forward.size(), std::size_t(std::max(std::abs(d.X), std::abs(d.Y)))) << at;
    EXPECT_TRUE(forward.count({from.X, from.Y})) << at << ": start not painted";
    EXPECT_FALSE(forward.count({to.X, to.Y})) << at << ": end painted";
    // One pixel per step along the major axis, each touching the previous one.
    const bool flat = std::abs(d.X) >= std::abs(d.Y);
    // Keyed by the major coordinate, a second pixel in the same step replaces the first, so the
    // map ends up smaller than the set and the size check sees it.
    std::map<int, int> byMajor;
    for (const auto& [x, y] : forward) byMajor[flat ? x : y] = flat ? y : x;
    EXPECT_EQ(byMajor.size(), forward.size()) << at << ": two pixels in one step";
    for (auto it = byMajor.begin(); it != byMajor.end() && std::next(it) != byMajor.end(); ++it) {
      EXPECT_EQ(std::next(it)->first - it->first, 1) << at;
      EXPECT_LE(std::abs(std::next(it)->second - it->second), 1) << at;
    }
    // Ties go to the smaller coordinate whatever the direction, so the two
    // directions differ only in which end they paint.
    auto f = forward, b = backward;
    // Each direction leaves out its own end point; with both filled in, the two sets have to be
    // equal.
    f.insert({to.X, to.Y});
    b.insert({from.X, from.Y});
    EXPECT_EQ(f, b) << at;
  }
}

TEST(ThinLine, ExactTiesGoToTheSmallerCoordinate) {
  struct Row {
    TPoint from, to;
    std::set<std::pair<int, int>> pixels;
  };
  // From (10, 10) to (12, 11) the exact y at x = 11 is 10.5, and 10 is taken. The last row meets
  // the ties 10.5, 11.5 and 12.5 at every second step, and they become 10, 11 and 12. Each short
  // line appears in both directions, as rounding relative to the direction would choose a
  // different pixel on the way back.
  const Row rows[] = {
      {{10, 10}, {12, 11}, {{10, 10}, {11, 10}}},
      {{12, 11}, {10, 10}, {{12, 11}, {11, 10}}},
      {{10, 11}, {12, 10}, {{10, 11}, {11, 10}}},
      {{12, 10}, {10, 11}, {{12, 10}, {11, 10}}},
      {{10, 10}, {11, 12}, {{10, 10}, {10, 11}}},
      {{11, 12}, {10, 10}, {{11, 12}, {10, 11}}},
      {{10, 10}, {16, 13}, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
  };
  for (const Row& r : rows) {
    const auto got = PaintedSet(Picture(30, 30, 1,
                                        [&](TCanvas& c) {
                                          c.MoveTo(r.from.X, r.from.Y);
                                          c.LineTo(r.to.X, r.to.Y);
                                        }),
                                30);
    EXPECT_EQ(got, r.pixels) << "(" << r.from.X << ", " << r.from.Y << ") -> (" << r.to.X << ", " << r.to.Y << ")";
  }
}

// ---------------------------------------------------------------------------
// Wide lines: the pen's dot, the width across, round ends and joints.

TEST(WideLine, DotSpansWidthAndIsRound) {
  const TPoint c{100, 100};
  // Starts at 2 because a thin line of length zero paints nothing, while a wide one leaves its
  // dot.
  for (int w = 2; w <= 50; ++w) {
    const Pixels p = Picture(200, 200, w, [&](TCanvas& cv) {
      cv.MoveTo(c.X, c.Y);
      cv.LineTo(c.X, c.Y);
    });
    const TRect box = Painted(p, 200);
    // An even width reaches one pixel further to the left and up: w = 4 covers 98..101 around 100,
    // w = 5 covers 98..102.
    EXPECT_EQ(box, (TRect{c.X - w / 2, c.Y - w / 2, c.X + (w - 1) / 2 + 1, c.Y + (w - 1) / 2 + 1}))
        << "w" << w << ": " << Text(box);
    // Whole-pixel round: the box's corners stay clear from w = 3 on.
    const bool corner = p[std::size_t(box.Top) * 200 + box.Left] != kBlack;
    EXPECT_EQ(corner, w == 2) << "w" << w;
    const auto count = PaintedSet(p, 200).size();
    // Counts pin the shape where the box cannot: 5 pixels at w = 3 fit a plus sign, and 1960 at w
    // = 50 lies close to the disc area of about 1963.
    if (w == 2) {
      EXPECT_EQ(count, 4u);
    }
    if (w == 3) {
      EXPECT_EQ(count, 5u);
    }
    if (w == 50) {
      EXPECT_EQ(count, 1960u);
    }
  }
}

TEST(WideLine, WidthAcrossTheLine) {
  struct Row {
    TPoint d;
    int width;
  };
  const Row rows[] = {{{120, 0}, 2},   {{120, 0}, 7},    {{-120, 0}, 50}, {{0, 120}, 4},  {{0, -120}, 33},
                      {{120, 60}, 9},  {{120, -60}, 20}, {{90, 90}, 12},  {{-90, 90}, 5}, {{120, 35}, 50},
                      {{60, 120}, 10}, {{-30, 120}, 27}, {{120, 90}, 15}, {{120, 5}, 3}};
  const TPoint from{150, 150};
  for (const Row& r : rows) {
    const Pixels p = Picture(320, 320, r.width, [&](TCanvas& c) {
      c.MoveTo(from.X, from.Y);
      c.LineTo(from.X + r.d.X, from.Y + r.d.Y);
    });
    // Count the run across the middle of the segment, along the axis that
    // crosses it more steeply. An exact w-wide band would give w * L / |major|;
    // the half-widths are whole pixels on both axes, which makes the cut up to
    // about two and a half pixels longer, never more than a pixel shorter.
    const bool flat = std::abs(r.d.X) >= std::abs(r.d.Y);
    // The cut is taken half way along, away from the round ends, whose dots would change its
    // length. Half steps are truncated, as for (120, 35), where my is 150 + 17 = 167.
    const int mx = from.X + r.d.X / 2, my = from.Y + r.d.Y / 2;
    int run = 0;
    // The run is scanned 100 pixels either way, far more than the widest pen needs. For the rows
    // above the scanned coordinate stays between 20 and 295, inside the 320-pixel bitmap, so the
    // index needs no check.
    for (int k = -100; k <= 100; ++k) {
      const int x = flat ? mx : mx + k, y = flat ? my + k : my;
      run += p[std::size_t(y) * 320 + x] != kBlack;
    }
    const double L = std::hypot(r.d.X, r.d.Y);
    // For (120, 90) at width 15, L is 150 and the cut 15 * 150 / 120 = 18.75, so runs of 18 to 21
    // pixels pass.
    const double cut = r.width * L / std::max(std::abs(r.d.X), std::abs(r.d.Y));
    EXPECT_GE(run, cut - 1) << "(" << r.d.X << ", " << r.d.Y << ") w" << r.width;
    EXPECT_LE(run, cut + 3) << "(" << r.d.X << ", " << r.d.Y << ") w" << r.width;
    if (r.d.X == 0 || r.d.Y == 0) {
      EXPECT_EQ(run, r.width) << "(" << r.d.X << ", " << r.d.Y << ")";
    }
  }
}

// A line is its body plus the whole dot at each end; axis-parallel bodies are
// exact w-wide bands, so the picture is exactly band + dots.
TEST(WideLine, RoundEndsAreWholeDots) {
  const int widths[] = {2, 3, 4, 7, 20, 50};
  const TPoint dirs[] = {{80, 0}, {0, -80}, {60, 25}, {-25, 60}, {50, 50}};
  const TPoint from{120, 120};
  // Relies on a wide LineTo to the current position painting the whole dot; the widths therefore
  // start at 2.
  const auto dot = [](TPoint at, int w) {
    return PaintedSet(Picture(260, 260, w,
                              [&](TCanvas& c) {
                                c.MoveTo(at.X, at.Y);
                                c.LineTo(at.X, at.Y);
                              }),
                      260);
  };
  for (const int w : widths) {
    for (const TPoint d : dirs) {
      const TPoint to{from.X + d.X, from.Y + d.Y};
      const auto line = PaintedSet(Picture(260, 260, w,
                                           [&](TCanvas& c) {
                                             c.MoveTo(from.X, from.Y);
                                             c.LineTo(to.X, to.Y);
                                           }),
                                   260);
      auto dots = dot(from, w);
      const auto second = dot(to, w);
      dots.insert(second.begin(), second.end());
      // Counts dot pixels the line lacks. The opposite, line pixels outside the dots, is its body
      // and is judged below for axis-parallel lines.
      const auto missing = std::count_if(dots.begin(), dots.end(), [&](const auto& px) { return !line.count(px); });
      EXPECT_EQ(missing, 0) << "w" << w << " (" << d.X << ", " << d.Y << "): dot pixels missing";
      // A slanted body has no exact band to compare with, so those lines stop after the dot check.
      if (d.X != 0 && d.Y != 0) continue;
      // Axis-parallel: exactly the w-wide band between the ends plus the dots.
      auto built = dots;
      // One of the two outer loops runs once, as the ends share that coordinate. k goes from -(w /
      // 2) to (w - 1) / 2, so w = 4 lays rows -2, -1, 0 and 1 around the line.
      for (int a = std::min(from.X, to.X); a <= std::max(from.X, to.X); ++a) {
        for (int b = std::min(from.Y, to.Y); b <= std::max(from.Y, to.Y); ++b) {
          for (int k = -(w / 2); k <= (w - 1) / 2; ++k)
            built.insert(d.Y == 0 ? std::pair{a, b + k} : std::pair{a + k, b});
        }
      }
      EXPECT_EQ(line, built) << "w" << w << " (" << d.X << ", " << d.Y << ")";
    }
  }
}

// Each LineTo of a chain is drawn on its own: the chain is the union of its
// segments, so joints are whole dots.
TEST(WideLine, ChainIsTheUnionOfItsSegments) {
  // The repeated (31, 91) puts a segment of length zero in the middle, and the step before it is a
  // single diagonal pixel.
  const TPoint chain[] = {{40, 40}, {120, 60}, {100, 140}, {30, 90}, {31, 91}, {31, 91}, {150, 150}};
  for (const int w : {1, 2, 5, 12, 31}) {
    const Pixels whole = Picture(200, 200, w, [&](TCanvas& c) {
      c.MoveTo(chain[0].X, chain[0].Y);
      for (const TPoint p : chain) c.LineTo(p.X, p.Y);
    });
    std::set<std::pair<int, int>> parts;
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
      const auto seg = PaintedSet(Picture(200, 200, w,
                                          [&](TCanvas& c) {
                                            c.MoveTo(chain[i].X, chain[i].Y);
                                            c.LineTo(chain[i + 1].X, chain[i + 1].Y);
                                          }),
                                  200);
      parts.insert(seg.begin(), seg.end());
    }
    // The chain also starts with a zero-length LineTo at its first point.
    if (w > 1) {
      // At width 1 that first LineTo paints nothing, so there is no dot to add.
      const auto dot = PaintedSet(Picture(200, 200, w,
                                          [&](TCanvas& c) {
                                            c.MoveTo(chain[0].X, chain[0].Y);
                                            c.LineTo(chain[0].X, chain[0].Y);
                                          }),
                                  200);
      parts.insert(dot.begin(), dot.end());
    }
    EXPECT_EQ(PaintedSet(whole, 200), parts) << "w" << w;
  }
}

TEST(WideLine, WidthBelowOneDrawsAsOne) {
  const Draw shapes[] = {
      [](TCanvas& c) { c.MoveTo(5, 7), c.LineTo(90, 41); },
      [](TCanvas& c) { c.Rectangle(10, 10, 70, 50); },
      [](TCanvas& c) { c.Ellipse(80, 5, 10, 60); },
  };
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    const Pixels one = Picture(100, 70, 1, shapes[i]);
    // INT_MIN has no positive counterpart in int, so width arithmetic done before the value is
    // raised to 1 could overflow.
    for (const int w : {0, -1, -50, INT_MIN}) {
      const Pixels p = Picture(100, 70, w, shapes[i]);
      EXPECT_TRUE(DiffPixels(one.data(), p.data(), 100, 70).empty()) << "shape " << i << " w" << w;
    }
  }
}

// ---------------------------------------------------------------------------
// Clipping never moves a pixel: a small bitmap shows exactly the matching
// window of a big one with everything shifted.

TEST(Clipping, SmallBitmapIsAWindowOfABigOne) {
  // The small bitmap corresponds to the area from (110, 95) to (167, 138) of the big one. The
  // offsets are large enough that each shape, pen included, lies wholly on the big bitmap and its
  // picture there is unclipped.
  constexpr int kW = 57, kH = 43, kBigW = 300, kBigH = 260, kOx = 110, kOy = 95;
  TBitmap source(80, 80);
  // The unsigned product wraps, and the shift leaves 24 bits, so the high byte stays 0xFF. A
  // patterned source shows a copy shifted by a pixel, which a plain one would hide.
  for (int i = 0; i < 80 * 80; ++i) source.MutableBits()[i] = 0xFF000000u | static_cast<Pixel>(i * 2654435761u >> 8);
  struct Row {
    const char* name;
    int width;
    std::function<void(TCanvas&, int dx, int dy)> draw;
  };
  // Every coordinate of a row must carry dx or dy, since the same lambda draws both pictures; one
  // left out would shift part of the shape and look like a clipping error.
  const Row rows[] = {
      {"thin lines", 1,
       [](TCanvas& c, int dx, int dy) {
         c.MoveTo(-30 + dx, 10 + dy), c.LineTo(80 + dx, 33 + dy), c.LineTo(20 + dx, -50 + dy),
             c.LineTo(56 + dx, 60 + dy);
       }},
      {"wide lines", 7,
       [](TCanvas& c, int dx, int dy) {
         c.MoveTo(-30 + dx, 10 + dy), c.LineTo(80 + dx, 33 + dy), c.LineTo(20 + dx, -50 + dy),
             c.LineTo(56 + dx, 42 + dy);
       }},
      {"very wide line", 40,
       [](TCanvas& c, int dx, int dy) { c.MoveTo(-5 + dx, 50 + dy), c.LineTo(70 + dx, -8 + dy); }},
      {"rect", 1, [](TCanvas& c, int dx, int dy) { c.Rectangle(-10 + dx, 5 + dy, 40 + dx, 90 + dy); }},
      {"wide rect", 12, [](TCanvas& c, int dx, int dy) { c.Rectangle(50 + dx, -20 + dy, 3 + dx, 41 + dy); }},
      {"ellipse", 1, [](TCanvas& c, int dx, int dy) { c.Ellipse(-40 + dx, -10 + dy, 50 + dx, 60 + dy); }},
      {"wide ellipse", 9, [](TCanvas& c, int dx, int dy) { c.Ellipse(20 + dx, -30 + dy, 90 + dx, 30 + dy); }},
      {"very wide ellipse", 40, [](TCanvas& c, int dx, int dy) { c.Ellipse(-3 + dx, 1 + dy, 60 + dx, 45 + dy); }},
      {"fill", 1, [](TCanvas& c, int dx, int dy) { c.FillRect(-10 + dx, 30 + dy, 20 + dx, 80 + dy); }},
      {"draw", 1, [&](TCanvas& c, int dx, int dy) { c.Draw(-20 + dx, -15 + dy, source); }},
  };
  for (const Row& row : rows) {
    const Pixels small = Picture(kW, kH, row.width, [&](TCanvas& c) { row.draw(c, 0, 0); });
    const Pixels big = Picture(kBigW, kBigH, row.width, [&](TCanvas& c) { row.draw(c, kOx, kOy); });
    Pixels window;
    for (int y = 0; y < kH; ++y) {
      // Row y of the window starts at (y + 95) * 300 + 110 in the big raster, so 28610 for y = 0,
      // and takes 57 pixels.
      const auto start = big.begin() + std::ptrdiff_t(y + kOy) * kBigW + kOx;
      window.insert(window.end(), start, start + kW);
    }
    const std::string diff = DiffPixels(window.data(), small.data(), kW, kH);
    EXPECT_TRUE(diff.empty()) << row.name << " (expected = window of the big bitmap): " << diff;
  }
}

// ---------------------------------------------------------------------------
// The domain's edges: shapes out to +-32,768 are drawn without overflow,
// and what reaches the bitmap is what the same shape drawn with moderate
// coordinates shows there.

TEST(ExtremeCoordinates, SameGeometryAsModerateCoordinates) {
  constexpr int kS = 64;
  constexpr int k = 8192;  // (3k, 4k) has the exact length 5k
  struct Row {
    const char* name;
    Draw extreme, moderate;
  };
  // Both columns must show the same pixels on the 64 x 64 bitmap. The 1/2 slope runs 65534 by
  // 32767, an exact 2 to 1, and passes through (0, 0) like its counterpart, so ties fall on the
  // same pixels. The huge ellipse has its outline far outside, which leaves the brush alone and
  // makes a plain fill its equal.
  const Row rows[] = {
      {"diagonal", [](TCanvas& c) { c.MoveTo(-32768, -32768), c.LineTo(32768, 32768); },
       [](TCanvas& c) { c.MoveTo(-1000, -1000), c.LineTo(1000, 1000); }},
      {"slope 1/2 with ties", [](TCanvas& c) { c.MoveTo(-32768, -16384), c.LineTo(32766, 16383); },
       [](TCanvas& c) { c.MoveTo(-1000, -500), c.LineTo(1000, 500); }},
      {"slope 1/2 reversed", [](TCanvas& c) { c.MoveTo(32766, 16383), c.LineTo(-32768, -16384); },
       [](TCanvas& c) { c.MoveTo(1000, 500), c.LineTo(-1000, -500); }},
      {"3-4-5", [](TCanvas& c) { c.MoveTo(-3 * k, -4 * k), c.LineTo(3 * k, 4 * k); },
       [](TCanvas& c) { c.MoveTo(-300, -400), c.LineTo(300, 400); }},
      {"horizontal", [](TCanvas& c) { c.MoveTo(-32768, 20), c.LineTo(32768, 20); },
       [](TCanvas& c) { c.MoveTo(-1000, 20), c.LineTo(1000, 20); }},
      {"rect top edge", [](TCanvas& c) { c.Rectangle(-32768, 20, 32768, 32768); },
       [](TCanvas& c) { c.Rectangle(-1000, 20, 1000, 1000); }},
      {"rect around", [](TCanvas& c) { c.Rectangle(-32768, -32768, 32768, 32768); },
       [](TCanvas& c) { c.Rectangle(-1000, -1000, 1000, 1000); }},
      {"ellipse around", [](TCanvas& c) { c.Ellipse(-32768, -32768, 32768, 32768); },
       [](TCanvas& c) { c.FillRect(0, 0, kS, kS); }},
      {"fill", [](TCanvas& c) { c.FillRect(-32768, -32768, 32768, 32768); },
       [](TCanvas& c) { c.FillRect(0, 0, kS, kS); }},
  };
  for (const int w : {1, 2, 13, 50}) {
    for (const Row& row : rows) {
      // Drawn here and not through Picture, because the change handler has to be attached before
      // the shape.
      TBitmap bitmap(kS, kS);
      TCanvas& c = bitmap.Canvas();
      c.Pen = {clWhite, w};
      c.Brush.Color = clRed;
      int unclipped = 0;
      c.OnChange = [&](const TRect& r) { unclipped += !Holds({0, 0, kS, kS}, r); };
      row.extreme(c);
      EXPECT_EQ(unclipped, 0) << row.name << " w" << w << ": reported beyond the bitmap";
      const Pixels expected = Picture(kS, kS, w, row.moderate);
      const std::string diff = DiffPixels(expected.data(), bitmap.Bits(), kS, kS);
      EXPECT_TRUE(diff.empty()) << row.name << " w" << w << ": " << diff;
    }
  }
}

// Input beyond the domain is clamped on entry, each coordinate on its own:
// it draws exactly what the clamped input draws (a line toward a far point
// may change direction), reports the same, and leaves the pen position on
// the clamped point. Pens wider than 50 draw as 50.
TEST(Clamp, OutsideTheDomainDrawsAsTheClampedInput) {
  constexpr int kS = 64;
  struct Row {
    const char* name;
    int pen;
    Draw outside, clamped;
    TPoint penPos;
  };
  // The first lambda holds raw input, the second the same call after each coordinate is limited to
  // -32768..32768. In the slope row (100000, 50000) becomes (32768, 32768), so 1/2 turns into 1. A
  // fill from INT_MIN to -40000 ends with both sides at -32768 and has no width. Rows that do not
  // move the pen expect it at (0, 0).
  const Row rows[] = {
      {"diagonal from corner to corner of int",
       1,
       [](TCanvas& c) { c.MoveTo(INT_MIN, INT_MIN), c.LineTo(INT_MAX, INT_MAX); },
       [](TCanvas& c) { c.MoveTo(-32768, -32768), c.LineTo(32768, 32768); },
       {32768, 32768}},
      {"slope 1/2 turned to slope 1",
       1,
       [](TCanvas& c) { c.MoveTo(0, 0), c.LineTo(100000, 50000); },
       [](TCanvas& c) { c.MoveTo(0, 0), c.LineTo(32768, 32768); },
       {32768, 32768}},
      {"wide line from afar",
       13,
       [](TCanvas& c) { c.MoveTo(-1000000, 30), c.LineTo(40, 2000000); },
       [](TCanvas& c) { c.MoveTo(-32768, 30), c.LineTo(40, 32768); },
       {40, 32768}},
      {"move only", 1, [](TCanvas& c) { c.MoveTo(INT_MAX, -40000); }, [](TCanvas&) {}, {32768, -32768}},
      {"rectangle around",
       7,
       [](TCanvas& c) { c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       [](TCanvas& c) { c.Rectangle(-32768, -32768, 32768, 32768); },
       {}},
      {"rectangle edge through",
       7,
       [](TCanvas& c) { c.Rectangle(INT_MAX, INT_MIN, 30, INT_MAX); },
       [](TCanvas& c) { c.Rectangle(32768, -32768, 30, 32768); },
       {}},
      {"ellipse reaching in",
       5,
       [](TCanvas& c) { c.Ellipse(-100000, 20, 40, 90000); },
       [](TCanvas& c) { c.Ellipse(-32768, 20, 40, 32768); },
       {}},
      {"fill",
       1,
       [](TCanvas& c) { c.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       [](TCanvas& c) { c.FillRect(0, 0, kS, kS); },
       {}},
      {"fill narrowed to nothing",
       1,
       [](TCanvas& c) { c.FillRect(INT_MIN, INT_MIN, -40000, INT_MAX); },
       [](TCanvas&) {},
       {}},
      {"draw far off", 1, [](TCanvas& c) { c.Draw(INT_MAX, INT_MAX, TBitmap(3, 3, kWhite)); }, [](TCanvas&) {}, {}},
      {"draw from far before",
       1,
       [](TCanvas& c) { c.Draw(INT_MIN, INT_MIN, TBitmap(5, 5, kWhite)); },
       [](TCanvas&) {},
       {}},
      {"pen of 1000",
       1000,
       [](TCanvas& c) { c.MoveTo(10, 20), c.LineTo(50, 30), c.Ellipse(5, 5, 60, 40); },
       [](TCanvas& c) { c.Pen.Width = 50, c.MoveTo(10, 20), c.LineTo(50, 30), c.Ellipse(5, 5, 60, 40); },
       {50, 30}},
      {"pen of INT_MAX",
       INT_MAX,
       [](TCanvas& c) { c.Rectangle(8, 9, 40, 50); },
       [](TCanvas& c) { c.Pen.Width = 50, c.Rectangle(8, 9, 40, 50); },
       {}},
  };
  for (const Row& row : rows) {
    TBitmap got(kS, kS), want(kS, kS);
    std::vector<TRect> gotReports, wantReports;
    // Both sides start with the row's pen, even one of 1000; the clamped lambda sets 50 itself
    // where it matters.
    for (auto* side : {&got, &want}) {
      TCanvas& c = side->Canvas();
      c.Pen = {clWhite, row.pen};
      c.Brush.Color = clRed;
      std::vector<TRect>& reports = side == &got ? gotReports : wantReports;
      // The captured reference names one of the two vectors declared outside this loop, so it is
      // still valid when the drawing below calls the handler.
      c.OnChange = [&reports](const TRect& r) { reports.push_back(r); };
    }
    row.outside(got.Canvas());
    row.clamped(want.Canvas());
    EXPECT_EQ(DiffPixels(want.Bits(), got.Bits(), kS, kS), "") << row.name;
    EXPECT_EQ(gotReports, wantReports) << row.name;
    EXPECT_EQ(got.Canvas().PenPos(), row.penPos) << row.name;
  }
}

// A bitmap larger than the domain allows is made at the largest size.
TEST(Clamp, BitmapSidesAboveTheLimitAreClamped) {
  // One side beyond the limit is enough, and the height of 3 keeps the bitmap small while showing
  // that the sides are limited separately.
  const TBitmap b(graphics::kMaxSide + 5, 3);
  EXPECT_EQ(b.Width(), graphics::kMaxSide);
  EXPECT_EQ(b.Height(), 3);
}

// Ellipses as wide as the 16-bit range, against the reference, which
// computes them whole; the boxes put the bitmap on the centre, on a nearly
// vertical side, on a nearly flat top and on a diagonal stretch of the arc.
TEST(ExtremeCoordinates, HugeEllipsesMatchTheReference) {
  constexpr int kS = 64;
  // The last two boxes also have swapped corners. All values fit in 16 bits, so the casts to int
  // below lose nothing.
  const reference::Coord boxes[][4] = {{-32768, -32768, 32767, 32767}, {-32768, -32768, 1, 32767},
                                       {-32768, 0, 32767, 32767},      {-27937, -27937, 4831, 4831},
                                       {32767, 20, -32768, 32767},     {40, 32767, -32768, -32768}};
  for (const int w : {1, 5, 50}) {
    for (const auto& b : boxes) {
      TBitmap bitmap(kS, kS);
      bitmap.Canvas().Pen = {clWhite, w};
      bitmap.Canvas().Brush.Color = clRed;
      bitmap.Canvas().Ellipse(int(b[0]), int(b[1]), int(b[2]), int(b[3]));
      reference::Surface ref(kS, kS);
      ref.pen = kWhite;
      ref.penWidth = w;
      ref.brush = 0xFFFF0000u;
      ref.Ellipse(b[0], b[1], b[2], b[3]);
      const std::string diff = DiffPixels(ref.Pixels().data(), bitmap.Bits(), kS, kS);
      EXPECT_TRUE(diff.empty()) << "Ellipse(" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << ") w" << w
                                << ": " << diff;
    }
  }
}

// ---------------------------------------------------------------------------
// Snapshots.

Pixels Noise(int n, unsigned seed) {
  Pixels p(std::size_t(n), 0);
  // The value depends on i + seed alone, so equal seeds give equal pictures, and another seed
  // gives the same sequence at another offset. The shift leaves 24 bits, which keeps the high byte
  // at 0xFF.
  for (int i = 0; i < n; ++i) p[std::size_t(i)] = 0xFF000000u | (static_cast<Pixel>(i + seed) * 2654435761u >> 8);
  return p;
}

// Written by hand on a bitmap of its own, which `b` copies, so that `b`
// still takes part in TCanvas::Draw's shortcut.
void FillNoise(TBitmap& b, unsigned seed) {
  const Pixels n = Noise(b.Width() * b.Height(), seed);
  TBitmap noise(b.Width(), b.Height());
  std::copy(n.begin(), n.end(), noise.MutableBits());
  b.Assign(noise);
}

TEST(Snapshot, AssignMakesAnIndependentCopy) {
  TBitmap image(40, 30);
  FillNoise(image, 1);
  TBitmap snap(5, 5, kWhite);
  int calls = 0;
  image.Canvas().OnChange = [&](const TRect&) { ++calls; };
  snap.Canvas().OnChange = [&](const TRect&) { ++calls; };
  snap.Assign(image);
  EXPECT_EQ(calls, 0) << "Assign reports nothing";
  ASSERT_EQ(snap.Width(), 40);
  ASSERT_EQ(snap.Height(), 30);
  const Pixels original = Copy(image);
  EXPECT_EQ(Copy(snap), original);

  // The canvas's default brush is white, so the whole source turns white, which the checks below
  // expect of it.
  image.Canvas().FillRect(0, 0, 40, 30);
  EXPECT_EQ(Copy(snap), original) << "drawing on the source changed the copy";
  snap.Canvas().Pen = {clWhite, 9};
  snap.Canvas().LineTo(39, 29);
  EXPECT_EQ(Copy(image), Pixels(40 * 30, 0xFFFFFFFFu)) << "drawing on the copy changed the source";
  snap.MutableBits()[0] = 0xFF123456u;
  // 0xFF123456 differs from the white of the source, so storage shared by the two would show here.
  EXPECT_EQ(image.PixelAt(0, 0), kWhite);

  snap.Assign(snap);  // itself: nothing changes
  EXPECT_EQ(snap.Width(), 40);
  EXPECT_EQ(snap.PixelAt(0, 0), 0xFF123456u);

  snap.Assign(TBitmap());
  EXPECT_EQ(snap.Width(), 0);
  EXPECT_EQ(snap.Height(), 0);
  EXPECT_TRUE(snap.Empty());
  calls = 0;
  const TRect r = image.Canvas().Draw(0, 0, snap);
  EXPECT_TRUE(r.IsEmpty()) << "an empty bitmap copies nothing";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Copy(image), Pixels(40 * 30, 0xFFFFFFFFu));
}

// Drawing a snapshot back must always give the same pixels as a plain full
// copy, whatever happened to either bitmap since the snapshot was taken.
TEST(Snapshot, DrawBackEqualsAFullCopy) {
  constexpr int kW = 48, kH = 36;
  using Step = std::function<void(TBitmap & image, TBitmap & snap, TBitmap & other)>;
  struct Row {
    const char* name;
    Step between;
    TPoint at = {0, 0};
  };
  // Goes over the right, left and lower edges as well, so the changes it leaves include clipped
  // ones.
  const auto shapes = [](TCanvas& c) {
    c.Pen = {clYellow, 5};
    c.MoveTo(3, 4), c.LineTo(40, 20);
    c.Rectangle(10, 10, 30, 33);
    c.Ellipse(-5, 20, 20, 50);
    c.FillRect(30, 0, 60, 8);
  };
  const Row rows[] = {
      {"nothing", [](TBitmap&, TBitmap&, TBitmap&) {}},
      {"shapes on the image", [&](TBitmap& image, TBitmap&, TBitmap&) { shapes(image.Canvas()); }},
      // The changes below stay apart, so a shortcut that copied only what the
      // canvas drew would miss the others.
      {"direct writes to the image",
       [](TBitmap& image, TBitmap&, TBitmap&) {
         image.Canvas().FillRect(2, 2, 6, 6);
         // Index 30 * 48 + 40 is the pixel (40, 30), well away from the filled square, and no
         // canvas operation reports it.
         image.MutableBits()[kW * 30 + 40] = 0xFF010203u;
       }},
      {"drawing on the snapshot",
       [](TBitmap& image, TBitmap& snap, TBitmap&) {
         image.Canvas().FillRect(2, 2, 6, 6);
         snap.Canvas().FillRect(30, 20, 40, 30);
       }},
      {"direct writes to the snapshot",
       [](TBitmap&, TBitmap& snap, TBitmap&) { snap.MutableBits()[kW * 30 + 40] = 0xFF0000FEu; }},
      {"a newer snapshot taken",
       [](TBitmap& image, TBitmap&, TBitmap& other) {
         // The third bitmap becomes the latest snapshot after the first fill. snap is older, so
         // drawing it back has to undo this fill as well as the one that follows.
         image.Canvas().FillRect(0, 0, 5, 5);
         other.Assign(image);
         image.Canvas().FillRect(40, 30, 45, 35);
       }},
      {"image assigned from elsewhere", [](TBitmap& image, TBitmap&, TBitmap& other) { image.Assign(other); }},
      {"image assigned another size",
       [](TBitmap& image, TBitmap&, TBitmap&) { image.Assign(TBitmap(20, 50, kWhite)); }},
      {"snapshot assigned from elsewhere", [](TBitmap&, TBitmap& snap, TBitmap& other) { snap.Assign(other); }},
      {"another bitmap drawn on the image",
       [](TBitmap& image, TBitmap&, TBitmap& other) { image.Canvas().Draw(7, 9, other); }},
      {"image assigned from the snapshot then drawn on",
       [&](TBitmap& image, TBitmap& snap, TBitmap&) {
         image.Assign(snap);
         shapes(image.Canvas());
       }},
      {"preview cycles",
       [&](TBitmap& image, TBitmap& snap, TBitmap&) {
         // Each round restores the image and draws another ellipse; the last one stays, so the
         // draw below still has something to undo.
         for (int i = 0; i < 4; ++i) {
           image.Canvas().Draw(0, 0, snap);
           image.Canvas().Ellipse(i, 2 * i, 30 + 3 * i, 25 - i);
         }
       }},
      {"drawn back at an offset", [&](TBitmap& image, TBitmap&, TBitmap&) { shapes(image.Canvas()); }, {1, 0}},
      {"drawn back far off", [&](TBitmap& image, TBitmap&, TBitmap&) { shapes(image.Canvas()); }, {-48, 0}},
  };
  for (const Row& row : rows) {
    TBitmap image(kW, kH);
    FillNoise(image, 7);
    TBitmap snap;
    TBitmap other(kW, kH);
    FillNoise(other, 99);
    snap.Assign(image);
    row.between(image, snap, other);

    // A full copy, done by hand.
    const Pixels before = Copy(image);
    Pixels expected = before;
    for (int y = 0; y < snap.Height(); ++y) {
      for (int x = 0; x < snap.Width(); ++x) {
        const int tx = x + row.at.X, ty = y + row.at.Y;
        // Clipping by hand: with the image reassigned to 20 x 50, a 48 x 36 snapshot covers
        // columns 0..19 of rows 0..35 and leaves the rest. At offset -48 tx runs from -48 to -1,
        // and nothing is copied.
        if (tx >= 0 && ty >= 0 && tx < image.Width() && ty < image.Height()) {
          expected[std::size_t(ty) * image.Width() + tx] = snap.PixelAt(x, y);
        }
      }
    }
    const Pixels snapBefore = Copy(snap);
    int calls = 0;
    TRect reported;
    // Attached this late so that the drawing in the row's step is not counted.
    image.Canvas().OnChange = [&](const TRect& r) { ++calls, reported = r; };
    const TRect got = image.Canvas().Draw(row.at.X, row.at.Y, snap);

    const std::string diff = DiffPixels(expected.data(), image.Bits(), image.Width(), image.Height());
    EXPECT_TRUE(diff.empty()) << row.name << ": " << diff;
    EXPECT_EQ(Copy(snap), snapBefore) << row.name << ": the snapshot changed";
    const TRect changed = Changed(before, Copy(image), image.Width());
    // Containment and not equality: a replaced pixel may have had the same colour, and the
    // reported box may cover more than changed.
    EXPECT_TRUE(Holds(got, changed)) << row.name << ": returned " << Text(got) << ", changed " << Text(changed);
    EXPECT_TRUE(Holds({0, 0, image.Width(), image.Height()}, got)) << row.name << ": " << Text(got);
    EXPECT_EQ(calls, got.IsEmpty() ? 0 : 1) << row.name;
    if (calls == 1) {
      EXPECT_EQ(reported, got) << row.name;
    }
  }
}

// Drawn back untouched, the latest snapshot copies and reports only what
// changed since it was taken.
TEST(Snapshot, DrawBackReportsOnlyTheChangedArea) {
  TBitmap image(608, 496);
  FillNoise(image, 3);
  TBitmap snap;
  snap.Assign(image);
  EXPECT_TRUE(image.Canvas().Draw(0, 0, snap).IsEmpty()) << "nothing changed yet";
  const TRect a = image.Canvas().FillRect(10, 20, 30, 40);
  image.Canvas().MoveTo(100, 100);
  const TRect b = image.Canvas().LineTo(120, 90);
  const TRect got = image.Canvas().Draw(0, 0, snap);
  // Upper and lower bound: no more than the two areas drawn, and at least the filled square. A
  // shortcut that fell back to a full copy would report the whole 608 x 496 and fail the first.
  EXPECT_TRUE(Holds(Union(a, b), got)) << Text(got) << " beyond " << Text(Union(a, b));
  EXPECT_TRUE(Holds(got, (TRect{10, 20, 30, 40}))) << Text(got);
  // (110, 95) is the exact middle of the line from (100, 100) to (120, 90), so the line painted it
  // and drawing back must have restored it.
  EXPECT_EQ(image.PixelAt(110, 95), snap.PixelAt(110, 95));
}

// ---------------------------------------------------------------------------
// Colour resolution happens at every drawing operation.

TEST(Colour, ValuesResolveWhenDrawn) {
  struct Row {
    const char* name;
    TColor colour;
    Pixel expected;
  };
  // A TColor has red in the low byte, a pixel in the third: 0x0A123456 has red 0x56, green 0x34
  // and blue 0x12, which makes 0xFF563412. DefaultSystemColor already gives the order of a pixel
  // and just needs the high byte.
  const Row rows[] = {
      {"clNone draws white", clNone, 0xFFFFFFFFu},
      {"clDefault draws black", clDefault, 0xFF000000u},
      {"red is the low byte", clRed, 0xFFFF0000u},
      {"RGBToColor", RGBToColor(0x12, 0x34, 0x56), 0xFF123456u},
      {"other high bytes are ignored", 0x0A123456u, 0xFF563412u},
      {"desktop colour", clHighlight, 0xFF000000u | DefaultSystemColor(13)},
      {"clForm draws as the button face", clForm, 0xFF000000u | DefaultSystemColor(15)},
  };
  for (const Row& row : rows) {
    TBitmap b(4, 2);
    TCanvas& c = b.Canvas();
    c.Pen.Color = row.colour;
    c.Brush.Color = row.colour;
    // The line fills row 0 with the pen and the rectangle row 1 with the brush, so one column
    // shows how each resolved the same value.
    c.MoveTo(0, 0);
    c.LineTo(4, 0);
    c.FillRect(0, 1, 4, 2);
    EXPECT_EQ(b.PixelAt(2, 0), row.expected) << row.name << " (pen): " << FormatPixel(b.PixelAt(2, 0));
    EXPECT_EQ(b.PixelAt(2, 1), row.expected) << row.name << " (brush): " << FormatPixel(b.PixelAt(2, 1));
    // A resolved colour written back to the pen would stop it from following a later change of the
    // desktop colours.
    EXPECT_EQ(c.Pen.Color, row.colour) << row.name << ": the pen keeps the value as set";
  }
}

TEST(Colour, DesktopColoursFollowTheCurrentSource) {
  TBitmap b(10, 1);
  TCanvas& c = b.Canvas();
  std::vector<int> asked;
  std::uint32_t base = 0x102030;
  // base is captured by reference, so a later change of it reaches the source without setting it
  // again. Index 15 gives 0x102030 + 15 = 0x10203F and index 16 gives 0x102040.
  c.SystemColors = [&](int index) {
    asked.push_back(index);
    return base + static_cast<std::uint32_t>(index);
  };
  c.Pen.Color = clForm;
  c.Brush.Color = clBtnShadow;
  c.MoveTo(0, 0);
  c.LineTo(2, 0);
  c.FillRect(2, 0, 4, 1);
  EXPECT_EQ(b.PixelAt(0, 0), 0xFF10203Fu) << "clForm asks for index 15";
  EXPECT_EQ(b.PixelAt(2, 0), 0xFF102040u);
  EXPECT_EQ(std::set<int>(asked.begin(), asked.end()), (std::set<int>{15, 16}));
  base = 0x405060;  // the desktop's palette changed
  // Continues from (2, 0) and paints 2..5, over the earlier fill at 2 and 3; that is why the
  // fill's pixel was read before this and the new pen colour is read at 4.
  c.LineTo(6, 0);
  c.FillRect(6, 0, 8, 1);
  EXPECT_EQ(b.PixelAt(4, 0), 0xFF40506Fu);
  EXPECT_EQ(b.PixelAt(6, 0), 0xFF405070u);
  EXPECT_EQ(b.PixelAt(0, 0), 0xFF10203Fu) << "earlier drawing stays";
  EXPECT_EQ(c.Pen.Color, clForm);
  c.SystemColors = nullptr;  // back to the built-in table
  c.LineTo(10, 0);
  EXPECT_EQ(b.PixelAt(8, 0), 0xFF000000u | DefaultSystemColor(15));
}

// ---------------------------------------------------------------------------
// Repaint areas.

TEST(Repaint, WhatDrawsNothingReportsNothing) {
  struct Row {
    const char* name;
    std::function<TRect(TCanvas&)> op;
  };
  const TBitmap empty;
  const TBitmap small(3, 3, kWhite);
  // Wide pens appear in rows where the width might bring something back: a 9-pixel pen must not
  // give an empty ellipse a visible outline, and a 20-pixel one must not reach the bitmap from far
  // off.
  const Row rows[] = {
      {"thin zero-length line",
       [](TCanvas& c) {
         c.Pen.Width = 1, c.MoveTo(5, 5);
         return c.LineTo(5, 5);
       }},
      {"rect 0 wide", [](TCanvas& c) { return c.Rectangle(10, 10, 10, 50); }},
      {"rect 0 high", [](TCanvas& c) { return c.Rectangle(10, 10, 50, 10); }},
      {"thin rect 1x1",
       [](TCanvas& c) {
         c.Pen.Width = 1;
         return c.Rectangle(10, 10, 11, 11);
       }},
      {"ellipse 0 wide",
       [](TCanvas& c) {
         c.Pen.Width = 9;
         return c.Ellipse(10, 10, 10, 50);
       }},
      {"thin ellipse 1x1",
       [](TCanvas& c) {
         c.Pen.Width = 1;
         return c.Ellipse(10, 10, 11, 11);
       }},
      {"reversed fill", [](TCanvas& c) { return c.FillRect(20, 20, 10, 30); }},
      {"empty fill", [](TCanvas& c) { return c.FillRect(5, 5, 5, 9); }},
      {"empty bitmap", [&](TCanvas& c) { return c.Draw(3, 3, empty); }},
      {"bitmap drawn far off", [&](TCanvas& c) { return c.Draw(1000, 5, small); }},
      {"line far off",
       [](TCanvas& c) {
         c.Pen.Width = 20, c.MoveTo(1000, 1000);
         return c.LineTo(2000, 1500);
       }},
      {"rect far off",
       [](TCanvas& c) {
         c.Pen.Width = 20;
         return c.Rectangle(-500, -500, -200, 40);
       }},
      {"ellipse far off",
       [](TCanvas& c) {
         c.Pen.Width = 20;
         return c.Ellipse(20, 700, 90, 300);
       }},
      {"fill far off", [](TCanvas& c) { return c.FillRect(-500, 0, -100, 40); }},
  };
  for (const Row& row : rows) {
    TBitmap b(64, 48);
    // Noise makes a stray write visible that would match a plain background.
    FillNoise(b, 5);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clRed;
    int calls = 0;
    c.OnChange = [&](const TRect&) { ++calls; };
    const Pixels before = Copy(b);
    const TRect got = row.op(c);
    EXPECT_TRUE(got.IsEmpty()) << row.name << ": " << Text(got);
    EXPECT_EQ(calls, 0) << row.name;
    EXPECT_EQ(Copy(b), before) << row.name;
  }
}

TEST(Repaint, StateChangesReportNothing) {
  TBitmap b(20, 20);
  TBitmap other(7, 7, kWhite);
  TCanvas& c = b.Canvas();
  int calls = 0;
  c.OnChange = [&](const TRect&) { ++calls; };
  c.MoveTo(3, 4);
  c.Pen = {clRed, 7};
  c.Brush.Color = clBlue;
  c.SystemColors = [](int) { return 0x123456u; };
  // After this the second bitmap is a 20 x 20 black copy, so assigning it back leaves b black and
  // the final comparison holds although both assignments took place.
  other.Assign(b);
  b.Assign(other);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Copy(b), Pixels(20 * 20, kBlack));
}

TEST(Repaint, EveryShapeReportsItsClippedChange) {
  struct Row {
    const char* name;
    std::function<TRect(TCanvas&)> op;
  };
  const TBitmap source(30, 30, kWhite);
  // Every row crosses an edge or surrounds the bitmap, so the unclipped area would differ from the
  // one to be reported.
  const Row rows[] = {
      {"line over the corner",
       [](TCanvas& c) {
         c.Pen.Width = 11, c.MoveTo(-10, -10);
         return c.LineTo(15, 5);
       }},
      {"thin line across",
       [](TCanvas& c) {
         c.MoveTo(-100, 20);
         return c.LineTo(200, 25);
       }},
      {"rect over the edge",
       [](TCanvas& c) {
         c.Pen.Width = 6;
         return c.Rectangle(50, 40, 90, 70);
       }},
      {"ellipse over the edge",
       [](TCanvas& c) {
         c.Pen.Width = 4;
         return c.Ellipse(-20, 10, 30, 100);
       }},
      {"fill over the edge", [](TCanvas& c) { return c.FillRect(60, -5, 70, 5); }},
      {"draw over the edge", [&](TCanvas& c) { return c.Draw(50, 30, source); }},
      {"dot in a corner",
       [](TCanvas& c) {
         // (63, 47) is the last pixel of the 64 x 48 bitmap, so most of the dot falls outside.
         c.Pen.Width = 30, c.MoveTo(63, 47);
         return c.LineTo(63, 47);
       }},
      {"ellipse around the bitmap",
       [](TCanvas& c) {
         c.Pen.Width = 3;
         return c.Ellipse(-100000, -100000, 100000, 100000);
       }},
  };
  for (const Row& row : rows) {
    TBitmap b(64, 48);
    FillNoise(b, 11);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clYellow;
    c.Brush.Color = clRed;
    int calls = 0;
    TRect reported;
    c.OnChange = [&](const TRect& r) { ++calls, reported = r; };
    const Pixels before = Copy(b);
    const TRect got = row.op(c);
    const TRect changed = Changed(before, Copy(b), 64);
    // Keeps a row from passing emptily: the check below holds for a change of nothing.
    EXPECT_FALSE(changed.IsEmpty()) << row.name;
    EXPECT_TRUE(Holds(got, changed)) << row.name << ": returned " << Text(got) << ", changed " << Text(changed);
    EXPECT_TRUE(Holds({0, 0, 64, 48}, got)) << row.name << ": " << Text(got) << " not clipped";
    EXPECT_EQ(calls, 1) << row.name;
    EXPECT_EQ(reported, got) << row.name;
  }
}

// ---------------------------------------------------------------------------
// Pen position: only MoveTo and LineTo move it.

TEST(PenPosition, OnlyMoveToAndLineToMoveIt) {
  struct Row {
    const char* name;
    std::function<void(TCanvas&)> op;
    TPoint after;
  };
  const TBitmap source(5, 5, kWhite);
  // Operations that are not lines expect (7, 9), the position set before each of them. (-5000,
  // 9000) is off the bitmap but within the domain, so it is kept and neither clamped nor clipped.
  const Row rows[] = {
      {"LineTo", [](TCanvas& c) { c.LineTo(20, 30); }, {20, 30}},
      {"wide LineTo", [](TCanvas& c) { c.Pen.Width = 9, c.LineTo(-20, 3); }, {-20, 3}},
      {"LineTo off the bitmap", [](TCanvas& c) { c.LineTo(-5000, 9000); }, {-5000, 9000}},
      {"zero-length LineTo", [](TCanvas& c) { c.LineTo(7, 9); }, {7, 9}},
      {"Rectangle", [](TCanvas& c) { c.Rectangle(1, 2, 30, 40); }, {7, 9}},
      {"Ellipse", [](TCanvas& c) { c.Pen.Width = 5, c.Ellipse(1, 2, 30, 40); }, {7, 9}},
      {"FillRect", [](TCanvas& c) { c.FillRect(1, 2, 30, 40); }, {7, 9}},
      {"Draw", [&](TCanvas& c) { c.Draw(3, 3, source); }, {7, 9}},
      {"pen change",
       [](TCanvas& c) {
         c.Pen = {clRed, 4};
       },
       {7, 9}},
  };
  for (const Row& row : rows) {
    TBitmap b(40, 40);
    TCanvas& c = b.Canvas();
    c.MoveTo(7, 9);
    row.op(c);
    EXPECT_EQ(c.PenPos(), row.after) << row.name << ": (" << c.PenPos().X << ", " << c.PenPos().Y << ")";
  }
  // There is nothing to paint here, which must not make LineTo return before it has moved the pen.
  TBitmap none;
  none.Canvas().LineTo(12, -4);
  EXPECT_EQ(none.Canvas().PenPos(), (TPoint{12, -4})) << "LineTo on an empty bitmap still moves";
}

// ---------------------------------------------------------------------------
// Bitmap and rectangle basics.

TEST(Bitmap, SizesPixelsAndCanvas) {
  const TBitmap none;
  EXPECT_EQ(none.Width(), 0);
  EXPECT_EQ(none.Height(), 0);
  EXPECT_TRUE(none.Empty());
  // A negative side counts as 0, and one side of 0 is enough to make the bitmap empty.
  const TBitmap negative(-5, 10);
  EXPECT_EQ(negative.Width(), 0);
  EXPECT_TRUE(negative.Empty());

  TBitmap b(3, 2, 0xFF0A0B0Cu);
  EXPECT_EQ(Copy(b), Pixels(6, 0xFF0A0B0Cu));
  b.MutableBits()[4] = kWhite;  // rows without padding: index 4 is (1, 1)
  EXPECT_EQ(b.PixelAt(1, 1), kWhite);
  EXPECT_EQ(b.ScanLine(1), b.Bits() + 3);

  TCanvas& c = b.Canvas();
  EXPECT_EQ(&c, &b.Canvas()) << "one canvas per bitmap";
  // Other tests here lean on these defaults, such as the white brush in the snapshot tests and the
  // start at (0, 0).
  EXPECT_EQ(c.Pen.Color, clBlack);
  EXPECT_EQ(c.Pen.Width, 1);
  EXPECT_EQ(c.Brush.Color, clWhite);
  EXPECT_EQ(c.PenPos(), (TPoint{0, 0}));
}

TEST(Rect, Union) {
  struct Row {
    TRect a, b, united;
  };
  // In the fourth row the empty {7, 7, 7, 9} would stretch the result to 7 and 9 if it counted.
  // The last row has two separate boxes, and the gap between them is covered as well.
  const Row rows[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}},
      {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
      {{3, 4, 5, 6}, {7, 7, 7, 9}, {3, 4, 5, 6}},  // an empty operand is ignored
      {{-5, -5, 5, 5}, {-1, -2, 1, 2}, {-5, -5, 5, 5}},
      {{0, 0, 4, 4}, {6, 6, 9, 9}, {0, 0, 9, 9}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Union(r.a, r.b), r.united) << Text(r.a) << " + " << Text(r.b);
    EXPECT_EQ(Union(r.b, r.a), r.united) << Text(r.b) << " + " << Text(r.a);
  }
}

}  // namespace
}  // namespace graphics_test
