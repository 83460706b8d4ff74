// The fast canvas against the reference rasterizer on many random cases per
// operation, each test with its own fixed seed so a failure replays exactly.
//
// Every operation runs on twin rasters that start as the same random noise
// (so every painted pixel visibly changes) and is checked for:
// - its pixels, all of them: what the reference paints, and nothing else
//   touched;
// - its returned rectangle: clipped to the bitmap, holding every pixel the
//   operation painted on it and every pixel that changed;
// - OnChange: called once with that rectangle, or not at all when it is empty;
// - the pen position afterwards.
// A failure prints the bitmap size, the commands so far and the pixel diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "draw_cases.h"
#include "reference_raster.h"

namespace graphics_test {
namespace {

using graphics::Pixel;
using graphics::TBitmap;
using graphics::TRect;

// Deterministic on every platform (the standard distributions are not).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  int Int(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1);
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % span));
  }
  bool OneIn(int n) { return Int(1, n) == 1; }
  Pixel Colour() { return 0xFF000000u | static_cast<Pixel>(engine_() & 0xFFFFFFu); }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Int(0, static_cast<int>(N) - 1)];
  }

 private:
  std::mt19937_64 engine_;
};

graphics::TColor ToColor(Pixel p) {
  return graphics::RGBToColor(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                              static_cast<int>(p & 0xFF));
}

bool Holds(const TRect& r, reference::Coord x, reference::Coord y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The canvas and the reference side by side, in the same state.
class Twin {
 public:
  Twin(int width, int height, Rng& rng) : fast_(width, height), ref_(width, height) {
    std::vector<Pixel>& ref = ref_.MutablePixels();
    Pixel* bits = fast_.MutableBits();
    for (std::size_t i = 0; i < ref.size(); ++i) bits[i] = ref[i] = rng.Colour();
    Canvas().OnChange = [this](const TRect& r) {
      ++calls_;
      reported_ = r;
    };
    log_ << "on " << width << "x" << height << ":";
  }

  graphics::TCanvas& Canvas() { return fast_.Canvas(); }

  void Pen(Pixel colour, int width) {
    Canvas().Pen = {ToColor(colour), width};
    ref_.pen = colour;
    ref_.penWidth = width;
    log_ << " pen " << graphics_test::FormatPixel(colour) << " w" << width << ";";
  }
  void Brush(Pixel colour) {
    Canvas().Brush.Color = ToColor(colour);
    ref_.brush = colour;
    log_ << " brush " << graphics_test::FormatPixel(colour) << ";";
  }
  void MoveTo(int x, int y) {
    Canvas().MoveTo(x, y);
    ref_.MoveTo(x, y);
    log_ << " MoveTo(" << x << ", " << y << ");";
  }

  testing::AssertionResult LineTo(int x, int y) {
    return Run(
        "LineTo", {x, y}, [&] { return Canvas().LineTo(x, y); }, [&] { return ref_.LineTo(x, y); });
  }
  testing::AssertionResult Rectangle(int x1, int y1, int x2, int y2) {
    return Run(
        "Rectangle", {x1, y1, x2, y2}, [&] { return Canvas().Rectangle(x1, y1, x2, y2); },
        [&] { return ref_.Rectangle(x1, y1, x2, y2); });
  }
  testing::AssertionResult Ellipse(int x1, int y1, int x2, int y2) {
    return Run(
        "Ellipse", {x1, y1, x2, y2}, [&] { return Canvas().Ellipse(x1, y1, x2, y2); },
        [&] { return ref_.Ellipse(x1, y1, x2, y2); });
  }
  testing::AssertionResult FillRect(int x1, int y1, int x2, int y2) {
    return Run(
        "FillRect", {x1, y1, x2, y2}, [&] { return Canvas().FillRect(x1, y1, x2, y2); },
        [&] { return ref_.FillRect(x1, y1, x2, y2); });
  }
  testing::AssertionResult Draw(int x, int y, const TBitmap& source) {
    std::ostringstream what;
    what << "Draw of " << source.Width() << "x" << source.Height() << " at";
    return Run(
        what.str(), {x, y}, [&] { return Canvas().Draw(x, y, source); },
        [&] { return ref_.Draw(x, y, source.Bits(), source.Width(), source.Height()); });
  }

 private:
  testing::AssertionResult Run(const std::string& name, std::initializer_list<int> args,
                               const std::function<TRect()>& fast, const std::function<reference::Shape()>& ref) {
    log_ << " " << name << "(";
    const char* sep = "";
    for (int a : args) {
      log_ << sep << a;
      sep = ", ";
    }
    log_ << ");";

    const int w = fast_.Width();
    const int h = fast_.Height();
    const std::vector<Pixel> before(fast_.Bits(), fast_.Bits() + std::size_t(w) * h);
    calls_ = 0;
    const TRect got = fast();
    const reference::Shape painted = ref();

    std::ostringstream why;
    const std::string diff = DiffPixels(ref_.Pixels().data(), fast_.Bits(), w, h);
    if (!diff.empty()) why << "\n pixels (expected = reference): " << diff;
    if (!got.IsEmpty() && (got.Left < 0 || got.Top < 0 || got.Right > w || got.Bottom > h)) {
      why << "\n returned " << Text(got) << " is not clipped to the bitmap";
    }
    const reference::Box box = reference::BoundsOnRaster(painted, w, h);
    if (!box.Empty() && !(Holds(got, box.left, box.top) && Holds(got, box.right - 1, box.bottom - 1))) {
      why << "\n returned " << Text(got) << " misses painted pixels; they span [" << box.left << ", " << box.top << ", "
          << box.right << ", " << box.bottom << ")";
    }
    int unreported = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (before[std::size_t(y) * w + x] != fast_.PixelAt(x, y) && !Holds(got, x, y) && unreported++ < 3) {
          why << "\n changed pixel (" << x << ", " << y << ") lies outside the returned " << Text(got);
        }
      }
    }
    if (got.IsEmpty() && calls_ != 0) why << "\n OnChange called for an empty change";
    if (!got.IsEmpty() && (calls_ != 1 || !(reported_ == got))) {
      why << "\n OnChange called " << calls_ << " times, last with " << Text(reported_) << ", returned " << Text(got);
    }
    const graphics::TPoint pos = Canvas().PenPos();
    if (pos.X != ref_.pos.x || pos.Y != ref_.pos.y) {
      why << "\n pen position (" << pos.X << ", " << pos.Y << "), expected (" << ref_.pos.x << ", " << ref_.pos.y
          << ")";
    }
    if (why.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << log_.str() << why.str();
  }

  TBitmap fast_;
  reference::Surface ref_;
  int calls_ = 0;
  TRect reported_;
  std::ostringstream log_;
};

// Reports a failed check; false once enough failures were shown to stop.
bool Keep(const testing::AssertionResult& r, int& failures) {
  if (r) return true;
  ADD_FAILURE() << r.message();
  return ++failures < 5;
}

int BitmapSide(Rng& rng) {
  if (rng.OneIn(20)) return rng.Int(0, 2);
  return rng.Int(3, 48);
}

// A coordinate around a side of `size` pixels, often beyond either edge.
int Around(Rng& rng, int size) { return rng.Int(-40, size + 40); }

int WidePen(Rng& rng) { return rng.OneIn(2) ? rng.Int(2, 8) : rng.Int(2, 50); }

int AnyPen(Rng& rng) {
  if (rng.OneIn(3)) return 1;
  if (rng.OneIn(20)) return rng.Int(-3, 0);  // draws as 1
  return WidePen(rng);
}

// A direction (dx, dy) of one of the kinds that break line code.
struct Step {
  int dx;
  int dy;
};
Step Direction(Rng& rng) {
  const int sx = rng.OneIn(2) ? 1 : -1;
  const int sy = rng.OneIn(2) ? 1 : -1;
  Step s{0, 0};
  switch (rng.Int(0, 6)) {
    case 0:  // anything
      s = {rng.Int(0, 70), rng.Int(0, 70)};
      break;
    case 1: {  // slopes p/q with q even: the exact value hits .5 at some pixels
      const int q = 2 * rng.Int(1, 6);
      const int p = 2 * rng.Int(0, q / 2 - 1) + 1;
      const int k = rng.Int(1, 8);
      s = {q * k, p * k};
      break;
    }
    case 2: {  // whole-number lengths: wide half-widths land exactly on .5
      const Step triples[] = {{3, 4}, {4, 3}, {5, 12}, {12, 5}, {8, 15}, {15, 8}, {7, 24}, {20, 21}};
      const Step t = rng.Pick(triples);
      const int k = rng.Int(1, 4);
      s = {t.dx * k, t.dy * k};
      break;
    }
    case 3: s = {rng.Int(1, 70), 0}; break;
    case 4: s = {0, rng.Int(1, 70)}; break;
    case 5: s = {rng.Int(1, 50), 0}, s.dy = s.dx; break;
    case 6: s = {rng.Int(0, 1), rng.Int(0, 1)}; break;  // zero and one-pixel lines
  }
  if (rng.OneIn(2)) std::swap(s.dx, s.dy);
  return {s.dx * sx, s.dy * sy};
}

// A box side: degenerate (0, 1, 2, 3 across) often, else any size.
int BoxSide(Rng& rng, int most) { return rng.OneIn(3) ? rng.Int(0, 3) : rng.Int(4, most); }

TEST(RandomCompare, ThinLines) {
  Rng rng(0x7417);
  int failures = 0;
  for (int i = 0; i < 3000; ++i) {
    Twin t(BitmapSide(rng), BitmapSide(rng), rng);
    t.Pen(rng.Colour(), rng.OneIn(10) ? rng.Int(-3, 0) : 1);
    const int x = Around(rng, 48);
    const int y = Around(rng, 48);
    const Step s = Direction(rng);
    t.MoveTo(x, y);
    if (!Keep(t.LineTo(x + s.dx, y + s.dy), failures)) break;
  }
}

// A whole-number length c and a width that is a multiple of it make the
// half-widths w * |dy| / c land exactly on .5, where rounding must go up.
struct Tie {
  Step step;
  int width;
};
Tie ExactHalfWidthTie(Rng& rng) {
  const int triples[][3] = {{3, 4, 5}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}, {20, 21, 29}};
  const auto& t = rng.Pick(triples);
  const int k = rng.Int(1, 3);
  Step s{t[0] * k * (rng.OneIn(2) ? 1 : -1), t[1] * k * (rng.OneIn(2) ? 1 : -1)};
  if (rng.OneIn(2)) std::swap(s.dx, s.dy);
  return {s, t[2] * rng.Int(1, 50 / t[2])};
}

TEST(RandomCompare, WideLines) {
  Rng rng(0x3D1E);
  int failures = 0;
  for (int i = 0; i < 1500; ++i) {
    Twin t(BitmapSide(rng), BitmapSide(rng), rng);
    const bool tie = rng.OneIn(4);
    const Tie exact = tie ? ExactHalfWidthTie(rng) : Tie{Direction(rng), WidePen(rng)};
    t.Pen(rng.Colour(), exact.width);
    const int x = Around(rng, 48);
    const int y = Around(rng, 48);
    const Step s = exact.step;
    t.MoveTo(x, y);
    if (!Keep(t.LineTo(x + s.dx, y + s.dy), failures)) break;
  }
}

TEST(RandomCompare, Chains) {
  Rng rng(0xC4A1);
  int failures = 0;
  for (int i = 0; i < 300 && failures < 5; ++i) {
    const int w = BitmapSide(rng);
    const int h = BitmapSide(rng);
    Twin t(w, h, rng);
    t.Pen(rng.Colour(), AnyPen(rng));
    t.MoveTo(Around(rng, w), Around(rng, h));
    const int segments = rng.Int(2, 10);
    for (int k = 0; k < segments; ++k) {
      // Short hops like a mouse stroke, now and then a long jump.
      const graphics::TPoint p = t.Canvas().PenPos();
      const int reach = rng.OneIn(4) ? 60 : 6;
      const int dx = rng.Int(-reach, reach);
      const int dy = rng.Int(-reach, reach);
      if (!Keep(t.LineTo(p.X + dx, p.Y + dy), failures)) break;
    }
  }
}

// Rectangle and ellipse share their inputs: random boxes, corners in any order.
void CompareBoxes(std::uint64_t seed, int trials, testing::AssertionResult (Twin::*draw)(int, int, int, int)) {
  Rng rng(seed);
  int failures = 0;
  for (int i = 0; i < trials; ++i) {
    const int w = BitmapSide(rng);
    const int h = BitmapSide(rng);
    Twin t(w, h, rng);
    t.Pen(rng.Colour(), AnyPen(rng));
    t.Brush(rng.Colour());
    t.MoveTo(Around(rng, w), Around(rng, h));
    const int l = Around(rng, w);
    const int top = Around(rng, h);
    const int r = l + BoxSide(rng, 120);
    const int b = top + BoxSide(rng, 120);
    const bool swapX = rng.OneIn(2);
    const bool swapY = rng.OneIn(2);
    if (!Keep((t.*draw)(swapX ? r : l, swapY ? b : top, swapX ? l : r, swapY ? top : b), failures)) break;
  }
}

TEST(RandomCompare, Rectangles) { CompareBoxes(0x4EC7, 1500, &Twin::Rectangle); }
TEST(RandomCompare, Ellipses) { CompareBoxes(0xE111, 1500, &Twin::Ellipse); }

TEST(RandomCompare, FillRects) {
  Rng rng(0xF111);
  int failures = 0;
  for (int i = 0; i < 500; ++i) {
    const int w = BitmapSide(rng);
    const int h = BitmapSide(rng);
    Twin t(w, h, rng);
    t.Brush(rng.Colour());
    // Mostly in order; reversed and empty corners must fill nothing.
    const int x1 = Around(rng, w), y1 = Around(rng, h), x2 = Around(rng, w), y2 = Around(rng, h);
    if (!Keep(t.FillRect(x1, y1, x2, y2), failures)) break;
  }
}

TEST(RandomCompare, Draws) {
  Rng rng(0xD4A3);
  int failures = 0;
  for (int i = 0; i < 500; ++i) {
    const int w = BitmapSide(rng);
    const int h = BitmapSide(rng);
    Twin t(w, h, rng);
    const int sw = rng.OneIn(10) ? 0 : rng.Int(1, 30);
    const int sh = rng.OneIn(10) ? 0 : rng.Int(1, 30);
    TBitmap source(sw, sh);
    Pixel* bits = source.MutableBits();
    for (int k = 0; k < source.Width() * source.Height(); ++k) bits[k] = rng.Colour();
    const int x = Around(rng, w) - 20, y = Around(rng, h) - 20;
    if (!Keep(t.Draw(x, y, source), failures)) break;
  }
}

// Random sequences of every operation: the pen position must move only with
// MoveTo and LineTo, and operations must compose.
TEST(RandomCompare, MixedSequences) {
  Rng rng(0x313D);
  int failures = 0;
  for (int i = 0; i < 300 && failures < 5; ++i) {
    const int w = BitmapSide(rng);
    const int h = BitmapSide(rng);
    Twin t(w, h, rng);
    t.Pen(rng.Colour(), AnyPen(rng));
    t.Brush(rng.Colour());
    for (int k = 0; k < 8; ++k) {
      const int x1 = Around(rng, w), y1 = Around(rng, h), x2 = Around(rng, w), y2 = Around(rng, h);
      testing::AssertionResult r = testing::AssertionSuccess();
      switch (rng.Int(0, 6)) {
        case 0: t.MoveTo(x1, y1); break;
        case 1: r = t.LineTo(x1, y1); break;
        case 2: r = t.Rectangle(x1, y1, x2, y2); break;
        case 3: r = t.Ellipse(x1, y1, x2, y2); break;
        case 4: r = t.FillRect(x1, y1, x2, y2); break;
        case 5: t.Pen(rng.Colour(), AnyPen(rng)); break;
        case 6: t.Brush(rng.Colour()); break;
      }
      if (!Keep(r, failures)) break;
    }
  }
}

// Shapes with coordinates anywhere in the 16-bit range the mouse can report,
// on small bitmaps so the reference (which computes every shape whole) stays
// affordable. Half of them are aimed so that their edge crosses the bitmap.
TEST(RandomCompare, ExtremeCoordinates) {
  Rng rng(0xE87E);
  int failures = 0;
  const auto far = [&] { return rng.Int(-32768, 32767); };
  const auto near = [&](int size) { return rng.Int(-3, size + 3); };
  for (int i = 0; i < 400; ++i) {
    const int w = rng.Int(1, 24);
    const int h = rng.Int(1, 24);
    Twin t(w, h, rng);
    t.Pen(rng.Colour(), AnyPen(rng));
    t.Brush(rng.Colour());
    const bool aimed = rng.OneIn(2);
    testing::AssertionResult r = testing::AssertionSuccess();
    switch (i % 4) {
      case 0: {  // a line from afar through (or past) a point near the bitmap
        const int x = far(), y = far();
        t.MoveTo(x, y);
        const int qx = aimed ? near(w) : far(), qy = aimed ? near(h) : far();
        // Carry on beyond the point, staying inside the 16-bit range.
        const int ex = std::clamp(aimed ? 2 * qx - x : qx, -32768, 32767);
        const int ey = std::clamp(aimed ? 2 * qy - y : qy, -32768, 32767);
        r = t.LineTo(ex, ey);
        break;
      }
      case 1:
      case 2: {  // a huge box with one side (or none) passing over the bitmap
        int l = far(), top = far(), rt = far(), b = far();
        if (aimed) {
          switch (rng.Int(0, 3)) {
            case 0: l = near(w), rt = rng.Int(l, 32767); break;
            case 1: rt = near(w), l = rng.Int(-32768, rt); break;
            case 2: top = near(h), b = rng.Int(top, 32767); break;
            case 3: b = near(h), top = rng.Int(-32768, b); break;
          }
        }
        r = i % 4 == 1 ? t.Rectangle(l, top, rt, b) : t.Ellipse(rt, b, l, top);
        break;
      }
      case 3: {
        const int l = std::min(far(), 0), top = std::min(far(), 0), rt = std::max(far(), 0), b = std::max(far(), 0);
        r = t.FillRect(l, top, rt, b);
        break;
      }
    }
    if (!Keep(r, failures)) break;
  }
}

}  // namespace
}  // namespace graphics_test
