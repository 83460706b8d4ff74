// The shapes' geometry checked against plain procedures and the reference
// rasterizer: the quarter's runs in a window against the whole walk, the
// walk's terms within 64 bits on the largest boxes, the per-row union of a
// wide outline against painting its steps one by one, the clipped thin line
// against the exact line, and every shape's spans, recorded through a sink
// that only records, against the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/shape_ellipse.h"
#include "graphics/shape_line.h"
#include "graphics/shape_quarter.h"
#include "graphics/shape_rectangle.h"
#include "reference_raster.h"

namespace {

using graphics::Pixel;
using graphics::raster::i64;
using graphics::raster::Ink;
using graphics::raster::InkSpan;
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

std::vector<Span> WindowRuns(i64 w, i64 h, i64 y0, i64 y1, i64 wx0, i64 wx1) {
  std::vector<Span> runs(std::size_t(y1 - y0 + 1));
  graphics::raster::Q1Runs(w, h, y0, y1, wx0, wx1, runs.data());
  return runs;
}

// Compares two run tables; empty rows compare equal however they are spelled.
::testing::AssertionResult SameRuns(const std::vector<Span>& want, const std::vector<Span>& got, i64 y0) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const bool we = want[i].Empty(), ge = got[i].Empty();
    if (we != ge || (!we && (want[i].hi != got[i].hi || want[i].lo != got[i].lo))) {
      return ::testing::AssertionFailure()
             << "row " << y0 + i64(i) << ": walked " << (we ? "empty" : "") << " [" << want[i].lo << ", " << want[i].hi
             << "], in the window " << (ge ? "empty" : "") << " [" << got[i].lo << ", " << got[i].hi << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(QuarterRuns, MatchTheWholeWalkOnEverySmallBox) {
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
        ASSERT_TRUE(SameRuns(WalkedRuns(w, h, y0, y1, wx0, wx1), WindowRuns(w, h, y0, y1, wx0, wx1), y0))
            << w << " x " << h << ", rows " << y0 << ".." << y1 << ", columns " << wx0 << ".." << wx1;
      }
    }
  }
}

TEST(QuarterRuns, MatchTheWholeWalkOnTheLargestBoxes) {
  std::mt19937_64 rng(11);
  for (int k = 0; k < 24; ++k) {
    const i64 w = 3 + i64(rng() % 65534), h = 1 + i64(rng() % 65536);
    // A picture-sized window somewhere along the quarter.
    const i64 y0 = h / 2 + i64(rng() % std::uint64_t(h / 2 + 1));
    const i64 y1 = y0 + 500;
    const i64 wx0 = w / 2 + i64(rng() % std::uint64_t(w / 2 + 1)), wx1 = wx0 + 600;
    ASSERT_TRUE(SameRuns(WalkedRuns(w, h, y0, y1, wx0, wx1), WindowRuns(w, h, y0, y1, wx0, wx1), y0))
        << w << " x " << h << ", rows " << y0 << ".." << y1 << ", columns " << wx0 << ".." << wx1;
  }
}

// The walk's terms for the domain's largest boxes (65,536 on a side, and
// the thinnest and flattest ones of that length) stay within the bound its
// header states, and the quarter still ends on the bottom row, on column W/2.
TEST(QuarterWalk, TermsStayWithinTheirBoundOnTheLargestBoxes) {
  const i64 kBound = i64(1) << 53;
  const std::pair<i64, i64> boxes[] = {{65536, 65536}, {65536, 3}, {3, 65536}, {65536, 1}, {65535, 65536}, {4, 65535}};
  for (const auto& [w, h] : boxes) {
    QuarterWalk walk(w, h);
    i64 most = 0, lastX = walk.x, lastY = walk.y;
    for (; !walk.Done(); walk.Step()) {
      if (!walk.tail) most = std::max({most, std::abs(walk.dx), std::abs(walk.dy), std::abs(2 * walk.err)});
      lastX = walk.x, lastY = walk.y;
    }
    EXPECT_LT(most, kBound) << w << " x " << h;
    EXPECT_EQ(lastY, h - 1) << w << " x " << h;
    EXPECT_EQ(lastX, w / 2) << w << " x " << h;
  }
}

// Every dot row is non-empty and holds the centre column (both centre
// columns for even widths), the dot is symmetric, and its rows widen toward
// the middle: what makes the union of dots along a path that is monotone in
// y a single interval per row.
TEST(PenDot, RowsAreConvexAroundTheCentre) {
  graphics::raster::DotProfile dot;
  for (int w = 2; w <= graphics::kMaxPenWidth; ++w) {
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

// The 1-px line clipped to a small bitmap, from end points anywhere in the
// domain:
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
        default: return int(i64(rng() % 65537) - 32768);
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
        // minor = ceil(b1 + t*db/n - 1/2)
        const i64 num = 2 * t * db - n, den = 2 * n;
        i64 q = num / den;
        if (num % den != 0 && num > 0) ++q;
        const i64 b = b1 + q;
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

// A sink that only records: which ink each pixel of a small raster ends
// with, and whether the shape kept the sink's rules (single pixels on the
// raster, each stretch of them after its exact box, at most kMaxRowSpans spans a
// row, apart and in column order, whole rows given top to bottom and each
// once).
class RecordingSink {
 public:
  RecordingSink(int width, int height) : width_(width), height_(height), ink_(std::size_t(width * height), 0) {}
  i64 Width() const { return width_; }
  i64 Height() const { return height_; }

  void Pixels(int x0, int y0, int x1, int y1) {
    if (x0 < 0 || x1 >= width_ || y0 < 0 || y1 >= height_ || x0 > x1 || y0 > y1) Fault("pixels' box off the raster");
    CheckBoxed();
    box_ = {x0, y0, x1 + 1, y1 + 1};
  }
  void Plot(int x, int y) {
    if (x < box_.Left || x >= box_.Right || y < box_.Top || y >= box_.Bottom) {
      Fault("pixel outside its box");
    } else {
      Set(x, y, Ink::Pen);
      plotted_ = graphics::Union(plotted_, {x, y, x + 1, y + 1});
    }
  }
  void Paint(i64 y, i64 x0, i64 x1, Ink ink) {
    for (i64 x = std::max<i64>(x0, 0); x <= std::min<i64>(x1, width_ - 1); ++x) {
      if (y >= 0 && y < height_) Set(int(x), int(y), ink);
    }
  }
  void Row(i64 y, const InkSpan* spans, int n) {
    if (n > graphics::raster::kMaxRowSpans) Fault("too many spans on a row");
    for (int i = 1; i < n; ++i) {
      if (spans[i].x.lo <= spans[i - 1].x.hi) Fault("a row's spans not apart and in column order");
    }
    if (y <= lastRow_) Fault("rows out of order");
    lastRow_ = y;
    for (int i = 0; i < n; ++i) Paint(y, spans[i].x.lo, spans[i].x.hi, spans[i].ink);
  }

  void Rows(i64 y0, i64 y1, const InkSpan* spans, int n) {
    if (y0 > y1) Fault("an empty stretch of rows");
    for (i64 y = y0; y <= y1; ++y) Row(y, spans, n);
  }
  template <typename Next>
  void Column(i64 y0, int count, Next next) {
    if (count <= 0 || y0 < 0 || y0 + count > height_) Fault("a column off the raster's rows");
    for (int i = 0; i < count; ++i) {
      const Span x = next();
      Paint(y0 + i, x.lo, x.hi, Ink::Pen);
    }
  }

  // 0: untouched, 1: pen, 2: brush.
  int At(int x, int y) const { return ink_[std::size_t(y * width_ + x)]; }
  std::string Faults() {
    CheckBoxed();
    return faults_;
  }

 private:
  void CheckBoxed() {
    if (plotted_ != box_ && !(plotted_.IsEmpty() && box_.IsEmpty())) Fault("a box larger than its pixels");
    box_ = plotted_ = {};
  }
  void Set(int x, int y, Ink ink) { ink_[std::size_t(y * width_ + x)] = ink == Ink::Pen ? 1 : 2; }
  void Fault(const char* what) {
    if (faults_.empty()) faults_ = what;
  }
  int width_, height_;
  std::vector<char> ink_;
  i64 lastRow_ = std::numeric_limits<i64>::min();
  // The box said for the single pixels, and where they went: the box must
  // be exactly theirs.
  graphics::TRect box_, plotted_;
  std::string faults_;
};
static_assert(graphics::raster::ShapeSink<RecordingSink>);

// What the shape recorded against the reference rasterizer painting the
// same shape with pen 1 and brush 2 on a raster of 0s.
::testing::AssertionResult SameInk(RecordingSink& got, const reference::Surface& want) {
  if (!got.Faults().empty()) return ::testing::AssertionFailure() << got.Faults();
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      if (got.At(x, y) != int(want.At(x, y))) {
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") the shape gave " << got.At(x, y)
                                             << ", the reference " << want.At(x, y) << " (1 pen, 2 brush)";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

reference::Surface ReferenceSurface(int width, int height, int pen) {
  reference::Surface s(width, height, 0);
  s.pen = 1, s.brush = 2, s.penWidth = pen;
  return s;
}

constexpr int kRasterW = 40, kRasterH = 32;

struct BoxCase {
  const char* what;
  int w, h;
};
// Boxes of every kind, the degenerate ones first: one or two pixels across
// (the ellipse is then the pen's rectangle outline), and pens wider than the
// box.
const BoxCase kBoxes[] = {
    {"1 x 1", 1, 1},        {"1 x 6", 1, 6},       {"6 x 1", 6, 1},          {"2 x 2", 2, 2},   {"2 x 9", 2, 9},
    {"9 x 2", 9, 2},        {"3 x 3", 3, 3},       {"3 x 20", 3, 20},        {"20 x 3", 20, 3}, {"4 x 5", 4, 5},
    {"tall 5 x 30", 5, 30}, {"square 17", 17, 17}, {"wide 33 x 12", 33, 12},
};

TEST(ShapesThroughASink, BoxesMatchTheReference) {
  for (const BoxCase& box : kBoxes) {
    for (const int pen : {1, 2, 3, 6, 13, 50}) {
      // Inside the raster, across each of its edges, and around it.
      for (const auto& [l, t] : {std::pair{12, 9}, std::pair{-box.w / 2, 3}, std::pair{kRasterW - box.w / 2, 20},
                                 std::pair{5, -box.h / 2}, std::pair{20, kRasterH - box.h / 2}, std::pair{-30, -30}}) {
        for (const bool ellipse : {false, true}) {
          graphics::raster::Scratch scratch;
          RecordingSink got(kRasterW, kRasterH);
          reference::Surface want = ReferenceSurface(kRasterW, kRasterH, pen);
          const graphics::raster::Box b{l, t, l + box.w, t + box.h};
          if (ellipse) {
            graphics::raster::EllipseShape(got, scratch, b, pen);
            want.Ellipse(b.l, b.t, b.r, b.b);
          } else {
            graphics::raster::RectangleShape(got, scratch.line, b, pen);
            want.Rectangle(b.l, b.t, b.r, b.b);
          }
          ASSERT_TRUE(SameInk(got, want))
              << (ellipse ? "ellipse " : "rectangle ") << box.what << " at (" << l << ", " << t << "), pen " << pen;
        }
      }
    }
  }
}

TEST(ShapesThroughASink, RandomShapesMatchTheReference) {
  std::mt19937 rng(29);
  auto coord = [&](int size) { return int(rng() % std::uint32_t(size + 40)) - 20; };
  for (int k = 0; k < 3000; ++k) {
    const int pen = rng() % 3 == 0 ? 1 : 2 + int(rng() % 49);
    graphics::raster::Scratch scratch;
    RecordingSink got(kRasterW, kRasterH);
    reference::Surface want = ReferenceSurface(kRasterW, kRasterH, pen);
    const int x1 = coord(kRasterW), y1 = coord(kRasterH), x2 = coord(kRasterW), y2 = coord(kRasterH);
    const char* what = "";
    switch (k % 3) {
      case 0:
        what = "line";
        want.MoveTo(x1, y1);
        want.LineTo(x2, y2);
        if (pen == 1) {
          graphics::raster::ThinLine(got, x1, y1, x2, y2);
        } else {
          graphics::raster::WideLine(got, scratch.line, pen, x1, y1, x2, y2);
        }
        break;
      case 1:
      case 2: {
        const graphics::raster::Box b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        if (b.W() == 0 || b.H() == 0) continue;
        if (k % 3 == 1) {
          what = "rectangle";
          graphics::raster::RectangleShape(got, scratch.line, b, pen);
          want.Rectangle(b.l, b.t, b.r, b.b);
        } else {
          what = "ellipse";
          graphics::raster::EllipseShape(got, scratch, b, pen);
          want.Ellipse(b.l, b.t, b.r, b.b);
        }
        break;
      }
    }
    ASSERT_TRUE(SameInk(got, want)) << what << " (" << x1 << ", " << y1 << ") (" << x2 << ", " << y2 << "), pen "
                                    << pen;
  }
}
}  // namespace
