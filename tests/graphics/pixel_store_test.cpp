// Drawing the latest copy of a bitmap back copies only what was drawn on the
// bitmap since the copy was taken (TCanvas::Draw's shortcut). Random
// sequences of every operation run on two identical sets of bitmaps, a
// picture and a few snapshots: in one every operation is what the program
// would call; in the other every Draw at (0, 0), the only one that can take
// the shortcut, is a copy made by hand. After every operation the two show
// the same pixels, every pixel that changed lies in the reported area, and
// each reported area is the one the header promises: a plain copy's, or,
// where the shortcut applies, what was drawn since the copy. A small model
// beside the first set follows, from the header's rules alone, which bitmap
// holds which one's untouched latest copy and what was drawn since.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "draw_cases.h"

namespace graphics_test {
namespace {

using graphics::Pixel;
using graphics::TBitmap;
using graphics::TCanvas;
using graphics::TRect;

using Pixels = std::vector<Pixel>;

// Slot 0 is the picture, the others snapshots (any may be missing).
constexpr int kSlots = 4;

Pixels Copy(const TBitmap& b) { return Pixels(b.Bits(), b.Bits() + std::size_t(b.Width()) * b.Height()); }

// The bounding box of the pixels that differ (same size).
TRect Changed(const Pixels& before, const TBitmap& after) {
  TRect r;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after.Bits()[i]) continue;
    const int x = int(i % std::size_t(after.Width())), y = int(i / std::size_t(after.Width()));
    r = graphics::Union(r, {x, y, x + 1, y + 1});
  }
  return r;
}

bool Holds(const TRect& outer, const TRect& inner) { return inner.IsEmpty() || graphics::Union(outer, inner) == outer; }

struct World {
  std::array<std::unique_ptr<TBitmap>, kSlots> slots;
  std::vector<TRect> reported;  // OnChange, from any canvas, since the last operation

  void Watch(int s) {
    slots[std::size_t(s)]->Canvas().OnChange = [this](const TRect& r) { reported.push_back(r); };
  }
  void Put(int s, std::unique_ptr<TBitmap> b) {
    slots[std::size_t(s)] = std::move(b);
    if (slots[std::size_t(s)]) Watch(s);
  }
};

// What the header lets one predict of the shortcut, for the first world.
struct Model {
  std::array<int, kSlots> copy{-1, -1, -1, -1};  // the slot holding each one's untouched latest copy
  std::array<TRect, kSlots> since{};             // drawn on each since its latest copy was taken
  std::array<bool, kSlots> byHand{};             // written through MutableBits

  void Cut(int s) {
    copy[std::size_t(s)] = -1;
    for (int& c : copy) c = c == s ? -1 : c;
  }
  void Drawn(int s, const TRect& r) {
    if (r.IsEmpty()) return;
    since[std::size_t(s)] = graphics::Union(since[std::size_t(s)], r);
    for (int& c : copy) c = c == s ? -1 : c;  // no longer untouched
  }
  void Assigned(int to, int from) {
    Cut(to);
    copy[std::size_t(from)] = byHand[std::size_t(from)] || byHand[std::size_t(to)] ? -1 : to;
    since[std::size_t(from)] = since[std::size_t(to)] = {};
  }
  void Replaced(int s) {
    Cut(s);
    byHand[std::size_t(s)] = false;
    since[std::size_t(s)] = {};
  }
};

class Worlds {
 public:
  Worlds(int w, int h, std::uint64_t seed) {
    // The noise is written by hand on a bitmap of its own, which the
    // picture copies: the picture itself is not written by hand.
    TBitmap noise(w, h);
    std::mt19937_64 rng(seed);
    for (int i = 0; i < w * h; ++i) noise.MutableBits()[i] = 0xFF000000u | Pixel(rng() & 0xFFFFFFu);
    for (World* world : {&fast_, &plain_}) {
      world->Put(0, std::make_unique<TBitmap>());
      world->slots[0]->Assign(noise);
    }
  }

  bool Has(int s) const { return fast_.slots[std::size_t(s)] != nullptr; }
  std::string& History() { return history_; }

  // A drawing operation on slot `s` in both worlds.
  void Drawing(int s, const std::function<TRect(TCanvas&)>& draw) {
    if (!Has(s)) return;
    Check(s, draw(Canvas(plain_, s)), [&] { return draw(Canvas(fast_, s)); });
  }

  // Slot `from` drawn onto slot `to` at (x, y): in the plain world by hand
  // at (0, 0).
  void DrawBitmap(int to, int from, int x, int y) {
    if (!Has(to) || !Has(from) || to == from) return;
    TRect plain;
    if (x == 0 && y == 0) {
      plain = CopyByHand(*plain_.slots[std::size_t(to)], *plain_.slots[std::size_t(from)]);
    } else {
      plain = Canvas(plain_, to).Draw(x, y, *plain_.slots[std::size_t(from)]);
    }
    const bool shortcut = x == 0 && y == 0 && model_.copy[std::size_t(to)] == from;
    const TRect expected = shortcut ? model_.since[std::size_t(to)] : plain;
    Check(to, expected, [&] { return Canvas(fast_, to).Draw(x, y, *fast_.slots[std::size_t(from)]); });
    if (shortcut) model_.since[std::size_t(to)] = {};
  }

  // Slot `to` becomes a copy of slot `from` (made when missing). An empty
  // bitmap is not assigned to the picture, which would leave nothing to
  // draw on.
  void Assign(int to, int from) {
    if (!Has(from) || (to == 0 && fast_.slots[std::size_t(from)]->Empty())) return;
    for (World* world : {&fast_, &plain_}) {
      if (!world->slots[std::size_t(to)]) world->Put(to, std::make_unique<TBitmap>());
      world->slots[std::size_t(to)]->Assign(*world->slots[std::size_t(from)]);
    }
    if (to != from) model_.Assigned(to, from);
  }

  // From column x of row y to the row's end, in a colour no shape uses.
  void WriteByHand(int s, int x, int y) {
    if (!Has(s)) return;
    for (World* world : {&fast_, &plain_}) {
      TBitmap& b = *world->slots[std::size_t(s)];
      if (b.Empty() || y >= b.Height()) return;
      Pixel* row = b.MutableBits() + std::size_t(y) * std::size_t(b.Width());
      for (int i = std::min(x, b.Width()); i < b.Width(); ++i) row[i] = 0xFF010203u;
    }
    model_.Cut(s);
    model_.byHand[std::size_t(s)] = true;
  }

  // A snapshot slot given a new bitmap (null: destroyed).
  void Replace(int s, const std::function<std::unique_ptr<TBitmap>()>& make) {
    fast_.Put(s, make());
    plain_.Put(s, make());
    model_.Replaced(s);
  }

  // Both worlds show the same bitmaps.
  void ExpectSame() const {
    for (std::size_t s = 0; s < kSlots; ++s) {
      ASSERT_EQ(bool(fast_.slots[s]), bool(plain_.slots[s]));
      if (!fast_.slots[s]) continue;
      const TBitmap &a = *plain_.slots[s], &b = *fast_.slots[s];
      ASSERT_EQ(a.Width(), b.Width()) << history_;
      ASSERT_EQ(a.Height(), b.Height()) << history_;
      const std::string diff = DiffPixels(a.Bits(), b.Bits(), a.Width(), a.Height());
      ASSERT_TRUE(diff.empty()) << "slot " << s << ": " << diff << "\n" << history_;
    }
  }

 private:
  static TCanvas& Canvas(World& w, int s) { return w.slots[std::size_t(s)]->Canvas(); }

  // What a plain Draw(0, 0) does, by hand; returns the area it copies.
  static TRect CopyByHand(TBitmap& to, const TBitmap& from) {
    if (to.Empty() || from.Empty()) return {};
    const int w = std::min(to.Width(), from.Width()), h = std::min(to.Height(), from.Height());
    Pixel* bits = to.MutableBits();
    for (int y = 0; y < h; ++y) std::copy(from.ScanLine(y), from.ScanLine(y) + w, bits + std::size_t(y) * to.Width());
    return {0, 0, w, h};
  }

  // Runs `draw` on slot s of the first world: it must return and report
  // `expected`, and no pixel may change outside it.
  void Check(int s, const TRect& expected, const std::function<TRect()>& draw) {
    const Pixels before = Copy(*fast_.slots[std::size_t(s)]);
    fast_.reported.clear();
    const TRect got = draw();
    const TBitmap& after = *fast_.slots[std::size_t(s)];
    EXPECT_EQ(got, expected) << history_;
    EXPECT_TRUE(Holds(got, Changed(before, after))) << Text(got) << " misses changes\n" << history_;
    EXPECT_EQ(fast_.reported, got.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{got}) << history_;
    model_.Drawn(s, got);
  }

  World fast_, plain_;
  Model model_;
  std::string history_;
};

std::string Corners(int x1, int y1, int x2, int y2) {
  return std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2);
}

class Generator {
 public:
  Generator(std::uint64_t seed, int w, int h) : rng_(seed), w_(w), h_(h) {}

  // One step on `run`, described in its history.
  void Step(Worlds& run) {
    // Mostly the snapshot taken last, as in a drag.
    const int k = Int(0, 2) == 0 ? Int(1, kSlots - 1) : taken_;
    const int kind = Int(0, 199);
    std::string& h = run.History();
    if (kind < 90) {
      // The rubber-band step (now and then the shape alone, or the copy
      // drawn back twice), in few colours so that shapes often meet their
      // own colour.
      const bool back = kind < 80, twice = kind < 5, ellipse = Int(0, 1) == 1;
      const int x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), pen = PenWidth();
      const graphics::TColor pc = Colour(), bc = Colour();
      h += "  " + std::string(back ? "draw back " + std::to_string(k) + (twice ? " twice" : "") + ", " : "") +
           (ellipse ? "ellipse " : "rectangle ") + Corners(x1, y1, x2, y2) + " pen " + std::to_string(pen) + "\n";
      if (back) run.DrawBitmap(0, k, 0, 0);
      if (twice) run.DrawBitmap(0, k, 0, 0);
      run.Drawing(0, [=](TCanvas& c) {
        c.Pen = {pc, pen};
        c.Brush.Color = bc;
        return ellipse ? c.Ellipse(x1, y1, x2, y2) : c.Rectangle(x1, y1, x2, y2);
      });
    } else if (kind < 115) {
      taken_ = Int(1, kSlots - 1);
      h += "  take snapshot " + std::to_string(taken_) + "\n";
      run.Assign(taken_, 0);
    } else if (kind < 140) {
      // Any drawing operation, on the picture or a snapshot.
      const int s = Int(0, 2) == 0 ? k : 0, op = Int(0, 3);
      const int x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), pen = PenWidth();
      const graphics::TColor pc = Colour();
      static constexpr const char* kOps[] = {"line", "fill", "ellipse", "rectangle"};
      h += "  " + std::string(kOps[op]) + " on " + std::to_string(s) + " " + Corners(x1, y1, x2, y2) + " pen " +
           std::to_string(pen) + "\n";
      run.Drawing(s, [=](TCanvas& c) {
        c.Pen = {pc, pen};
        c.Brush.Color = pc ^ 0xFFFFFFu;
        if (op == 0) {
          c.MoveTo(x1, y1);
          return c.LineTo(x2, y2);
        }
        return op == 1 ? c.FillRect(x1, y1, x2, y2) : op == 2 ? c.Ellipse(x1, y1, x2, y2) : c.Rectangle(x1, y1, x2, y2);
      });
    } else if (kind < 160) {
      // A snapshot onto the picture or the picture onto a snapshot, at (0, 0)
      // or elsewhere.
      const bool onto = Int(0, 1) == 1, origin = Int(0, 1) == 1;
      const int dx = origin ? 0 : Int(-w_, w_) / Int(1, 4), dy = origin ? 0 : Int(-h_, h_) / Int(1, 4);
      h += "  draw " + std::to_string(onto ? 0 : k) + " onto " + std::to_string(onto ? k : 0) + " at " +
           std::to_string(dx) + " " + std::to_string(dy) + "\n";
      run.DrawBitmap(onto ? k : 0, onto ? 0 : k, dx, dy);
    } else if (kind < 170) {
      // Copies of copies, and the picture assigned from a snapshot.
      const int j = Int(1, kSlots - 1), to = Int(0, 3) == 0 ? 0 : k;
      h += "  assign " + std::to_string(j) + " to " + std::to_string(to) + "\n";
      run.Assign(to, j);
    } else if (kind < 185) {
      const int what = Int(0, 3);
      static constexpr const char* kWhat[] = {"destroy", "empty", "odd-size", "self-assign"};
      h += "  " + std::string(kWhat[what]) + " snapshot " + std::to_string(k) + "\n";
      if (what == 3) {
        run.Assign(k, k);
      } else {
        const int w = w_ / 2 + 1, hh = h_ + 3;
        run.Replace(k, [=]() -> std::unique_ptr<TBitmap> {
          if (what == 0) return nullptr;
          return what == 1 ? std::make_unique<TBitmap>(0, 5) : std::make_unique<TBitmap>(w, hh, 0xFF00FF00u);
        });
      }
    } else if (kind < 190) {
      h += "  self-assign the picture\n";
      run.Assign(0, 0);
    } else {
      // By hand: on the picture seldom, as it never takes the shortcut again.
      const int s = Int(0, 19) == 0 ? 0 : k, x = Int(0, w_ - 1), y = Int(0, h_ - 1);
      h += "  by hand on " + std::to_string(s) + " at " + std::to_string(x) + " " + std::to_string(y) + "\n";
      run.WriteByHand(s, x, y);
    }
  }

 private:
  int Int(int lo, int hi) { return lo + int(rng_() % std::uint64_t(hi - lo + 1)); }
  graphics::TColor Colour() {
    static constexpr graphics::TColor kColours[] = {graphics::clRed, graphics::clBlue, graphics::clWhite};
    return Int(0, 3) == 0 ? graphics::TColor(rng_() & 0xFFFFFFu) : kColours[Int(0, 2)];
  }
  // Mostly on the bitmap and just off its edges, now and then far away.
  int Coord(int size) { return Int(0, 19) == 0 ? Int(-100000, 100000) : Int(-size / 3, size + size / 3); }
  int X() { return Coord(w_); }
  int Y() { return Coord(h_); }
  int PenWidth() {
    const int r = Int(0, 19);
    return r < 8 ? 1 : r < 15 ? Int(2, 9) : Int(10, 60);
  }

  std::mt19937_64 rng_;
  int w_, h_;
  int taken_ = 1;
};

TEST(SnapshotShortcut, EqualsAPlainCopyThroughMixedOperations) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    // Small pictures, so that shapes reach the edges often; the picture's
    // real size now and then.
    const int w = seed % 50 == 0 ? 608 : 20 + int(seed * 7 % 70);
    const int h = seed % 50 == 0 ? 496 : 15 + int(seed * 13 % 60);
    Worlds run(w, h, seed);
    run.History() = "seed " + std::to_string(seed) + ", " + std::to_string(w) + " x " + std::to_string(h) + ":\n";
    Generator gen(seed, w, h);
    for (int i = 0; i < 80 && !::testing::Test::HasFailure(); ++i) {
      gen.Step(run);
      run.ExpectSame();
    }
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace graphics_test
