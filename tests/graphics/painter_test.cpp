// The painter: a row given whole leaves out of the owed restore exactly the
// columns its spans paint, however many intervals they make; and drawing the
// latest snapshot back, with the restore paid later, equals a full copy.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/painter.h"
#include "graphics/pixel_store.h"

namespace {

using graphics::Pixel;
using graphics::raster::Ink;
using graphics::raster::InkSpan;

// After the snapshot is drawn back, the picture owes the restore of a whole
// white row. A shape's row with spans in three places, apart, then gets them
// painted and the snapshot's black everywhere else on that row: a restore
// that left out more than the spans (their hull, say) would leave white
// between them.
TEST(PainterRow, RestoresEverythingButItsSpans) {
  const Pixel kBlack = 0xFF000000u, kPen = 0xFFFF0000u, kBrush = 0xFF0000FFu;
  struct Case {
    const char* what;
    std::vector<InkSpan> spans;
  };
  const Case cases[] = {
      {"three apart", {{{2, 4}, Ink::Pen}, {{10, 12}, Ink::Brush}, {{20, 22}, Ink::Pen}}},
      {"touching", {{{3, 5}, Ink::Pen}, {{6, 9}, Ink::Brush}}},
      {"off the raster on both sides", {{{-50, 1}, Ink::Pen}, {{29, 400}, Ink::Pen}}},
      {"wholly off the raster", {{{-50, -3}, Ink::Pen}, {{40, 41}, Ink::Pen}}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    graphics::TBitmap picture(32, 4), snapshot;
    snapshot.Assign(picture);
    picture.Canvas().Brush = {graphics::clWhite};
    picture.Canvas().FillRect(0, 1, 32, 2);
    picture.Canvas().Draw(0, 0, snapshot);  // owed, not yet copied
    graphics::raster::PixelStore& store = graphics::raster::StoreOf(picture);
    ASSERT_TRUE(store.Owes()) << c.what;
    store.BeforeShape();
    graphics::raster::Painter painter(store, kPen, kBrush, true);
    painter.Row(1, c.spans.data(), int(c.spans.size()));
    store.AfterPainting(painter.Finish());
    std::vector<Pixel> want(32, kBlack);
    for (const InkSpan& s : c.spans) {
      for (auto x = std::max<std::int64_t>(s.x.lo, 0); x <= std::min<std::int64_t>(s.x.hi, 31); ++x)
        want[std::size_t(x)] = s.ink == Ink::Pen ? kPen : kBrush;
    }
    for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.PixelAt(x, 1), want[std::size_t(x)]) << c.what << " at " << x;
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
