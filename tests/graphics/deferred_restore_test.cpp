// Two shortcuts of the rubber-band step must never show: drawing the latest
// snapshot back may leave part of the copy to the next operation (see
// TCanvas::Draw), and a rectangle or ellipse leaves alone brush pixels the
// previous one left in the same colour (the brush runs, pixel_store.h).
// Random sequences of operations run on three identical sets of bitmaps: one
// read only now and then (so copies are left owed), one read after every
// step (so nothing is ever owed), and one written to directly after every
// step (which turns both shortcuts off). All three must give the same
// pixels, and the first two the same returned and reported rectangles. The
// sequences lean towards the rubber-band step (snapshot drawn back, shape
// drawn at once, in a few colours) and mix in whatever can touch either side
// of a pending copy: reads, direct writes, drawing on or re-assigning or
// destroying the snapshot, copies at offsets, empty bitmaps.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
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

constexpr int kSnapshots = 3;

Pixels Copy(const TBitmap& b) { return Pixels(b.Bits(), b.Bits() + std::size_t(b.Width()) * b.Height()); }

// One set of bitmaps: the picture and a few snapshots (any of which may be
// missing or empty).
struct World {
  std::unique_ptr<TBitmap> image;
  std::array<std::unique_ptr<TBitmap>, kSnapshots> snaps;
  std::vector<TRect> reported;  // every OnChange, from any canvas
  std::vector<Pixel> reads;     // every pixel read by a step

  TBitmap& Target(int k) { return k < 0 ? *image : *snaps[std::size_t(k)]; }
  void Watch(TBitmap& b) {
    b.Canvas().OnChange = [this](const TRect& r) { reported.push_back(r); };
  }
  void ReadAll() const {
    (void)image->Bits();
    for (const auto& s : snaps)
      if (s) (void)s->Bits();
  }
  void TouchAll() {
    (void)image->MutableBits();
    for (const auto& s : snaps)
      if (s) (void)s->MutableBits();
  }
};

// One step, applied alike to both worlds; returns what the operation
// returned (empty for those that return nothing).
using Step = std::function<TRect(World&)>;

class Generator {
 public:
  Generator(std::uint64_t seed, int w, int h) : rng_(seed), w_(w), h_(h) {}

  int Int(int lo, int hi) { return lo + int(rng_() % std::uint64_t(hi - lo + 1)); }
  // A few colours, so that shapes often share their brush.
  Pixel Colour() {
    static constexpr Pixel kColours[] = {0xFF0000FFu, 0xFFFF0000u, 0xFFFFFFFFu};
    return Int(0, 3) == 0 ? 0xFF000000u | Pixel(rng_() & 0xFFFFFFu) : kColours[Int(0, 2)];
  }
  int X() { return Coord(w_); }
  int Y() { return Coord(h_); }

  // A step and its description.
  Step Next(std::string& text) {
    std::ostringstream s;
    Step step;
    const int k = Int(0, kSnapshots - 1);
    const int kind = Int(0, 99);
    if (kind < 35) {
      // The rubber-band step, or a shape on its own.
      const bool back = kind < 28;
      const bool ellipse = Int(0, 1) == 1;
      const int x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), pen = PenWidth();
      const Pixel pc = Colour(), bc = Colour();
      s << (back ? "draw back snap " + std::to_string(k) + ", then " : "") << (ellipse ? "ellipse " : "rectangle ")
        << x1 << " " << y1 << " " << x2 << " " << y2 << " pen " << pen;
      step = [=](World& w) {
        TCanvas& c = w.image->Canvas();
        TRect r;
        if (back && w.snaps[std::size_t(k)]) r = c.Draw(0, 0, *w.snaps[std::size_t(k)]);
        c.Pen = {ToColor(pc), pen};
        c.Brush.Color = ToColor(bc);
        const TRect shape = ellipse ? c.Ellipse(x1, y1, x2, y2) : c.Rectangle(x1, y1, x2, y2);
        return graphics::Union(r, shape);
      };
    } else if (kind < 40) {
      // Drawn back on its own: whatever comes next meets the pending copy.
      s << "draw back snap " << k;
      step = [=](World& w) {
        return w.snaps[std::size_t(k)] ? w.image->Canvas().Draw(0, 0, *w.snaps[std::size_t(k)]) : TRect{};
      };
    } else if (kind < 45) {
      s << "take snap " << k;
      step = [=](World& w) {
        if (!w.snaps[std::size_t(k)]) w.snaps[std::size_t(k)] = std::make_unique<TBitmap>();
        w.snaps[std::size_t(k)]->Assign(*w.image);
        return TRect{};
      };
    } else if (kind < 55) {
      const int target = Int(-1, kSnapshots - 1);  // the picture or a snapshot
      const int op = Int(0, 2), x1 = X(), y1 = Y(), x2 = X(), y2 = Y(), pen = PenWidth();
      const Pixel pc = Colour();
      s << (op == 0   ? "line"
            : op == 1 ? "fill"
                      : "ellipse")
        << " on " << target << " " << x1 << " " << y1 << " " << x2 << " " << y2 << " pen " << pen;
      step = [=](World& w) {
        if (target >= 0 && !w.snaps[std::size_t(target)]) return TRect{};
        TCanvas& c = w.Target(target).Canvas();
        c.Pen = {ToColor(pc), pen};
        c.Brush.Color = ToColor(pc ^ 0xFFFFFFu);
        if (op == 0) {
          c.MoveTo(x1, y1);
          return c.LineTo(x2, y2);
        }
        return op == 1 ? c.FillRect(x1, y1, x2, y2) : c.Ellipse(x1, y1, x2, y2);
      };
    } else if (kind < 62) {
      // A copy that is not the shortcut, or the picture onto a snapshot.
      const bool onto = Int(0, 1) == 1;
      const int dx = Int(-w_, w_) / Int(1, 4), dy = Int(-h_, h_) / Int(1, 4);
      s << (onto ? "draw picture onto snap " : "draw snap ") << k << " at " << dx << " " << dy;
      step = [=](World& w) {
        if (!w.snaps[std::size_t(k)]) return TRect{};
        if (onto) return w.snaps[std::size_t(k)]->Canvas().Draw(dx, dy, *w.image);
        return w.image->Canvas().Draw(dx, dy, *w.snaps[std::size_t(k)]);
      };
    } else if (kind < 68) {
      // From column x to the row's end, in a colour no shape uses.
      const int target = Int(-1, kSnapshots - 1), x = Int(0, w_ - 1), y = Int(0, h_ - 1);
      s << "direct write on " << target << " at " << x << " " << y;
      step = [=](World& w) {
        if (target >= 0 && (!w.snaps[std::size_t(target)] || w.snaps[std::size_t(target)]->Empty())) return TRect{};
        TBitmap& b = w.Target(target);
        if (y >= b.Height()) return TRect{};
        Pixel* row = b.MutableBits() + std::size_t(y) * b.Width();
        for (int i = x; i < b.Width(); ++i) row[i] = 0xFF010203u;
        return TRect{};
      };
    } else if (kind < 74) {
      const int what = Int(0, 3);
      s << (what == 0   ? "destroy snap "
            : what == 1 ? "empty snap "
            : what == 2 ? "odd-sized snap "
                        : "self-assign snap ")
        << k;
      step = [=, fill = Colour()](World& w) {
        auto& snap = w.snaps[std::size_t(k)];
        if (what == 0) {
          snap.reset();
        } else if (what == 1) {
          snap = std::make_unique<TBitmap>(0, 5);
        } else if (what == 2) {
          snap = std::make_unique<TBitmap>(w.image->Width() / 2 + 1, w.image->Height() + 3, fill);
        } else if (snap) {
          snap->Assign(*snap);
        }
        if (snap) w.Watch(*snap);
        return TRect{};
      };
    } else if (kind < 79) {
      const int j = Int(0, kSnapshots - 1);
      const bool toImage = Int(0, 2) == 0;
      s << (toImage ? "picture assigned from snap " : "snap assigned from snap ") << j << (toImage ? "" : " into ")
        << (toImage ? "" : std::to_string(k));
      step = [=](World& w) {
        if (!w.snaps[std::size_t(j)]) return TRect{};
        if (toImage) {
          // An empty source would leave no picture to draw on: keep its size.
          if (!w.snaps[std::size_t(j)]->Empty()) w.image->Assign(*w.snaps[std::size_t(j)]);
        } else {
          if (!w.snaps[std::size_t(k)]) w.snaps[std::size_t(k)] = std::make_unique<TBitmap>();
          w.snaps[std::size_t(k)]->Assign(*w.snaps[std::size_t(j)]);
          w.Watch(*w.snaps[std::size_t(k)]);
        }
        return TRect{};
      };
    } else if (kind < 82) {
      s << "self-assign picture";
      step = [](World& w) {
        w.image->Assign(*w.image);
        return TRect{};
      };
    } else {
      // A read: in the lazy world the only thing that settles a pending copy
      // before the next operation.
      const int target = Int(-1, kSnapshots - 1), x = Int(0, w_ - 1), y = Int(0, h_ - 1);
      s << "read " << target << " at " << x << " " << y;
      step = [=](World& w) {
        if (target >= 0 && (!w.snaps[std::size_t(target)] || w.snaps[std::size_t(target)]->Empty())) return TRect{};
        const TBitmap& b = w.Target(target);
        if (x < b.Width() && y < b.Height()) w.reads.push_back(b.PixelAt(x, y));
        return TRect{};
      };
    }
    text = s.str();
    return step;
  }

 private:
  std::mt19937_64 rng_;
  int w_, h_;

  // Mostly on the bitmap and just off its edges, now and then far away.
  int Coord(int size) {
    if (Int(0, 19) == 0) return Int(-100000, 100000);
    return Int(-size / 3, size + size / 3);
  }
  // Mostly the program's widths; now and then one beyond them, which some
  // shapes draw another way.
  int PenWidth() {
    const int r = Int(0, 19);
    if (r < 19) return r < 8 ? 1 : r < 15 ? Int(2, 9) : Int(10, 50);
    return Int(0, 1) == 0 ? Int(51, 300) : Int(65537, 70000);
  }
  static graphics::TColor ToColor(Pixel p) {
    return graphics::RGBToColor(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
  }
};

World MakeWorld(int w, int h, std::uint64_t seed) {
  World world;
  world.image = std::make_unique<TBitmap>(w, h);
  std::mt19937_64 noise(seed);
  Pixel* p = world.image->MutableBits();
  for (int i = 0; i < w * h; ++i) p[i] = 0xFF000000u | Pixel(noise() & 0xFFFFFFu);
  world.Watch(*world.image);
  return world;
}

// Compares everything two worlds show; reading settles a lazy one.
void ExpectSame(const World& eager, const World& lazy, const std::string& history) {
  const std::string diff =
      DiffPixels(Copy(*eager.image).data(), Copy(*lazy.image).data(), eager.image->Width(), eager.image->Height());
  ASSERT_TRUE(diff.empty()) << "picture differs: " << diff << "\n" << history;
  for (std::size_t k = 0; k < kSnapshots; ++k) {
    ASSERT_EQ(bool(eager.snaps[k]), bool(lazy.snaps[k]));
    if (!eager.snaps[k]) continue;
    ASSERT_EQ(eager.snaps[k]->Width(), lazy.snaps[k]->Width());
    ASSERT_EQ(eager.snaps[k]->Height(), lazy.snaps[k]->Height());
    ASSERT_EQ(Copy(*eager.snaps[k]), Copy(*lazy.snaps[k])) << "snapshot " << k << " differs\n" << history;
  }
}

TEST(DeferredRestore, NoSequenceOfOperationsCanTell) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    // Small pictures, so that shapes reach the edges often; one the
    // picture's real size now and then.
    const int w = seed % 50 == 0 ? 608 : 20 + int(seed * 7 % 70);
    const int h = seed % 50 == 0 ? 496 : 15 + int(seed * 13 % 60);
    World eager = MakeWorld(w, h, seed), lazy = MakeWorld(w, h, seed), plain = MakeWorld(w, h, seed);
    Generator gen(seed, w, h);
    std::string history;
    for (int i = 0; i < 80; ++i) {
      std::string text;
      const Step step = gen.Next(text);
      history += "  " + text + "\n";
      const TRect a = step(eager);
      eager.ReadAll();
      const TRect b = step(lazy);
      step(plain);
      plain.TouchAll();
      ASSERT_EQ(a, b) << "returned rectangles differ (seed " << seed << ")\n" << history;
      ASSERT_EQ(eager.reported, lazy.reported) << "reported rectangles differ (seed " << seed << ")\n" << history;
      ASSERT_EQ(eager.reads, lazy.reads) << "a read differs (seed " << seed << ")\n" << history;
      ASSERT_EQ(plain.reads, lazy.reads) << "a read differs (seed " << seed << ")\n" << history;
      // Now and then a full comparison; otherwise the lazy world is left
      // owing, as it would be in use.
      if (i % 16 == 15) {
        ExpectSame(plain, lazy, "seed " + std::to_string(seed) + "\n" + history);
        ExpectSame(plain, eager, "seed " + std::to_string(seed) + "\n" + history);
      }
    }
    ExpectSame(plain, lazy, "seed " + std::to_string(seed) + "\n" + history);
    ExpectSame(plain, eager, "seed " + std::to_string(seed) + "\n" + history);
  }
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

// Rubber-band steps of a drag, each drawing the snapshot back and a shape at
// once, against the same steps with the snapshot copied back by hand (which
// leaves nothing owed and no brush run).
TEST(DeferredRestore, RubberBandStepsEqualAPlainCopy) {
  constexpr int kW = 64, kH = 48;
  struct Shape {
    bool ellipse;
    int x1, y1, x2, y2;
  };
  struct Drag {
    const char* name;
    int pen;
    std::vector<Shape> steps;
  };
  const Drag drags[] = {
      // A wide outline whose brush, at the second step, lies where the first
      // step's outline was.
      {"wide pen, ellipse narrowed", 6, {{true, 13, 23, 58, 34}, {true, 13, 23, 33, 34}}},
      {"thin pen, ellipse grown and shrunk",
       1,
       {{true, 10, 10, 20, 15}, {true, 10, 10, 60, 44}, {true, 10, 10, 30, 12}}},
      {"wide pen, rectangle then ellipse", 9, {{false, 5, 40, 60, 3}, {true, 5, 40, 40, 20}, {false, 5, 40, 6, 41}}},
      {"past the edges", 17, {{true, -20, -5, 70, 50}, {false, 30, 30, -9, 60}, {true, 30, 30, 31, 31}}},
  };
  for (const Drag& drag : drags) {
    Pixels result[2];
    for (const bool byHand : {false, true}) {
      TBitmap image(kW, kH), snap;
      Pixel* noise = image.MutableBits();
      for (int i = 0; i < kW * kH; ++i) noise[i] = 0xFF000000u | Pixel(i * 2654435761u >> 8);
      snap.Assign(image);
      TCanvas& c = image.Canvas();
      c.Pen = {graphics::clWhite, drag.pen};
      c.Brush.Color = graphics::clRed;
      for (const Shape& s : drag.steps) {
        if (byHand) {
          std::copy(snap.Bits(), snap.Bits() + kW * kH, image.MutableBits());
        } else {
          c.Draw(0, 0, snap);
        }
        s.ellipse ? c.Ellipse(s.x1, s.y1, s.x2, s.y2) : c.Rectangle(s.x1, s.y1, s.x2, s.y2);
      }
      result[byHand] = Copy(image);
    }
    const std::string diff = DiffPixels(result[1].data(), result[0].data(), kW, kH);
    EXPECT_TRUE(diff.empty()) << drag.name << ": " << diff;
  }
}

// Between two rubber-band steps in the same brush colour, whatever writes
// inside the first shape's brush must be painted over by the second.
TEST(DeferredRestore, BrushRunsEndAtEveryOtherWrite) {
  constexpr int kW = 64, kH = 48;
  using Between = std::function<void(TBitmap & image, TBitmap & snap)>;
  const std::pair<const char*, Between> rows[] = {
      {"nothing", [](TBitmap&, TBitmap&) {}},
      {"direct write",
       [](TBitmap& image, TBitmap&) {
         Pixel* p = image.MutableBits();
         for (int x = 0; x < kW; ++x) p[20 * kW + x] = 0xFF010203u;
       }},
      {"snapshot drawn back and read",
       [](TBitmap& image, TBitmap& snap) {
         image.Canvas().Draw(0, 0, snap);
         (void)image.PixelAt(0, 0);
       }},
      {"snapshot drawn back, then changed",
       [](TBitmap& image, TBitmap& snap) {
         image.Canvas().Draw(0, 0, snap);
         snap.Canvas().FillRect(0, 0, 1, 1);
       }},
      {"line",
       [](TBitmap& image, TBitmap&) {
         image.Canvas().Pen = {graphics::clLime, 3};
         image.Canvas().MoveTo(0, 20);
         image.Canvas().LineTo(kW, 25);
       }},
      {"fill", [](TBitmap& image, TBitmap&) { image.Canvas().FillRect(10, 10, 50, 30); }},
      {"copy at an offset", [](TBitmap& image, TBitmap& snap) { image.Canvas().Draw(1, 1, snap); }},
      {"assigned", [](TBitmap& image, TBitmap& snap) { image.Assign(snap); }},
  };
  for (const bool ellipse : {false, true}) {
    for (const bool back : {true, false}) {  // whether the second step draws the snapshot back
      for (const auto& [name, between] : rows) {
        // The same steps twice: on a bitmap left to itself, and on one given
        // an empty fill after each step, which pays any pending copy and ends
        // the brush runs, keeping nothing from step to step.
        Pixels result[2];
        for (const bool plain : {false, true}) {
          TBitmap image(kW, kH), snap;
          snap.Assign(image);
          TCanvas& c = image.Canvas();
          c.Brush.Color = graphics::clRed;
          c.Pen = {graphics::clWhite, 1};
          auto shape = [&](int x1, int y1, int x2, int y2, bool drawBack) {
            if (drawBack) c.Draw(0, 0, snap);
            ellipse ? c.Ellipse(x1, y1, x2, y2) : c.Rectangle(x1, y1, x2, y2);
            if (plain) c.FillRect(0, 0, 0, 0);
          };
          shape(2, 2, 60, 44, true);
          between(image, snap);
          if (plain) c.FillRect(0, 0, 0, 0);
          c.Brush.Color = graphics::clRed;
          c.Pen = {graphics::clWhite, 1};
          shape(3, 3, 61, 45, back);
          result[plain] = Copy(image);
        }
        const std::string diff = DiffPixels(result[1].data(), result[0].data(), kW, kH);
        EXPECT_TRUE(diff.empty()) << (ellipse ? "ellipse, " : "rectangle, ") << (back ? "" : "not drawn back, ") << name
                                  << ": " << diff;
      }
    }
  }
}

}  // namespace
}  // namespace graphics_test
