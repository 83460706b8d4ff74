// An ellipse is inscribed in its box: it reaches the box's four sides and is
// symmetric about both of its centre lines. In some boxes taller than wide
// the quarter walk stops above the bottom row; there the quarter goes on
// straight down to it (see TCanvas::Ellipse), and only those rows change.
// Checked on every box up to 60 x 600 with a 1-px pen, on the canvas and on
// the reference rasterizer, and on a sample of those boxes with wider pens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "draw_cases.h"
#include "reference_raster.h"

namespace graphics_test {
namespace {

using graphics::Pixel;
using reference::Coord;

constexpr Pixel kBlack = 0xFF000000u;
constexpr Pixel kPen = 0xFFFFFFFFu;
constexpr Pixel kBrush = 0xFFFF0000u;

struct Picture {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  Pixel At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The ellipse in the box (m, m) .. (m + W, m + H) on a bitmap with a margin
// of m pixels around it, drawn by the canvas and by the reference.
Picture Canvas(int W, int H, int m, int pen) {
  graphics::TBitmap bitmap(W + 2 * m, H + 2 * m);
  graphics::TCanvas& c = bitmap.Canvas();
  c.Pen = {graphics::clWhite, pen};
  c.Brush.Color = graphics::clRed;
  c.Ellipse(m, m, m + W, m + H);
  const Pixel* bits = bitmap.Bits();
  return {bitmap.Width(), bitmap.Height(),
          std::vector<Pixel>(bits, bits + std::size_t(bitmap.Width()) * bitmap.Height())};
}
Picture Reference(int W, int H, int m, int pen) {
  reference::Surface s(W + 2 * m, H + 2 * m);
  s.pen = kPen;
  s.penWidth = pen;
  s.brush = kBrush;
  s.Ellipse(m, m, m + W, m + H);
  return {s.Width(), s.Height(), std::move(s.MutablePixels())};
}

// What a 1-px ellipse of a W x H box (W, H >= 3) painted before the walk was
// carried down to the bottom row: the bare walk mirrored four ways (its steps
// are unit steps, so the outline is exactly its points), the brush strictly
// between each row's outermost points. Same placement as Canvas(W, H, 1, 1).
Picture WalkOnly(int W, int H) {
  Picture p{W + 2, H + 2, std::vector<Pixel>(std::size_t(W + 2) * std::size_t(H + 2), kBlack)};
  const std::vector<reference::Point> walk = reference::EllipseWalk(W, H);
  auto at = [&](Coord x, Coord y) { return p.pixels.begin() + std::ptrdiff_t((y + 1) * (W + 2) + x + 1); };
  // The walk's rows y >= H/2 and their mirror images hold the outline; the
  // walk moves left along a row, so its last point on a row is the innermost.
  for (const reference::Point& q : walk) {
    if (W - q.x >= q.x) continue;
    for (const Coord y : {q.y, H - 1 - q.y}) std::fill(at(W - q.x, y), at(q.x, y), kBrush);
  }
  for (const reference::Point& q : walk) {
    for (const Coord y : {q.y, H - 1 - q.y}) *at(q.x, y) = *at(W - 1 - q.x, y) = kPen;
  }
  return p;
}

// Empty when the picture of a W x H box placed at (1, 1) covers exactly the
// box's rows and columns, and is symmetric about both of its centre lines.
std::string InscribedAndSymmetric(const Picture& p, int W, int H) {
  auto row = [&](int y) { return p.pixels.begin() + std::ptrdiff_t(y) * p.width; };
  auto blank = [&](int y) { return std::all_of(row(y), row(y) + p.width, [](Pixel v) { return v == kBlack; }); };
  int left = p.width, right = -1;
  for (int y = 1; y <= H; ++y) {
    const std::string at = "row " + std::to_string(y - 1) + " of the box ";
    if (!std::equal(row(y), row(y) + p.width, row(H + 1 - y))) return at + "differs from its mirror image";
    // Columns 1..W against themselves reversed; nothing outside them.
    for (int x = 1; x <= W / 2; ++x) {
      if (row(y)[x] != row(y)[W + 1 - x]) return at + "is not symmetric";
    }
    if (row(y)[0] != kBlack || row(y)[W + 1] != kBlack) return at + "reaches beyond the box";
    const auto first = std::find_if(row(y), row(y) + p.width, [](Pixel v) { return v != kBlack; });
    if (first == row(y) + p.width) return at + "is empty";
    left = std::min(left, int(first - row(y)));
    right = std::max(right, W + 1 - int(first - row(y)));
  }
  if (!blank(0) || !blank(H + 1)) return "paints beyond the box's top or bottom row";
  if (left != 1 || right != W) {
    return "covers columns " + std::to_string(left - 1) + ".." + std::to_string(right - 1) + " of the box";
  }
  return {};
}

std::string Differs(const Picture& want, const Picture& got) {
  if (want.pixels == got.pixels) return {};
  return DiffPixels(want.pixels.data(), got.pixels.data(), want.width, want.height, 4);
}

TEST(EllipseBox, ThinOutlineReachesEverySideOfEveryBox) {
  int failures = 0, mended = 0;
  auto fail = [&](int W, int H, const std::string& what) {
    ADD_FAILURE() << W << " x " << H << ": " << what;
    return ++failures < 5;
  };
  for (int W = 1; W <= 60 && failures < 5; ++W) {
    for (int H = 1; H <= 600; ++H) {
      if (W == 1 && H == 1) continue;  // a 1-px pen paints nothing there
      const Picture fast = Canvas(W, H, 1, 1);
      if (const std::string d = Differs(Reference(W, H, 1, 1), fast); !d.empty()) {
        if (!fail(W, H, "canvas against the reference: " + d)) break;
        continue;
      }
      if (const std::string d = InscribedAndSymmetric(fast, W, H); !d.empty()) {
        if (!fail(W, H, d)) break;
        continue;
      }
      if (W < 3 || H < 3) continue;  // painted as their rectangle, no walk
      // Rows the walk reached keep their pixels; where it stopped above the
      // bottom row, the rows below it (and their mirror images above) are
      // the only ones that change.
      const Coord reached = reference::EllipseWalk(W, H).back().y;
      const Picture before = WalkOnly(W, H);
      mended += reached < H - 1;
      for (Coord y = H - 1 - reached; y <= reached; ++y) {
        const auto row = [&](const Picture& p) { return p.pixels.begin() + std::ptrdiff_t(y + 1) * p.width; };
        if (!std::equal(row(before), row(before) + before.width, row(fast))) {
          if (!fail(W, H, "row " + std::to_string(y) + " changed; the walk reached row " + std::to_string(reached)))
            break;
        }
      }
    }
  }
  if (failures == 0) {
    EXPECT_GT(mended, 0) << "no box had its walk stop above the bottom row";
  }
}

// Wider pens draw along the same path; a sample of the boxes whose walk
// stopped early, with pens from 2 pixels to the program's widest.
TEST(EllipseBox, WidePensFollowTheCarriedDownQuarter) {
  constexpr int kPens[] = {2, 3, 4, 5, 6, 7, 9, 12, 20, 33, 50};
  int failures = 0, tried = 0;
  for (int W = 3; W <= 60 && failures < 5; ++W) {
    for (int H = W + 1; H <= 600; ++H) {
      if ((W * 7 + H) % 17 != 0 || reference::EllipseWalk(W, H).back().y == H - 1) continue;
      const int pen = kPens[std::size_t(tried++) % std::size(kPens)];
      const int m = pen / 2 + 1;
      const std::string d = Differs(Reference(W, H, m, pen), Canvas(W, H, m, pen));
      if (!d.empty()) {
        ADD_FAILURE() << W << " x " << H << " pen " << pen << ": " << d;
        if (++failures == 5) break;
      }
    }
  }
  EXPECT_GT(tried, 300);
}

}  // namespace
}  // namespace graphics_test
