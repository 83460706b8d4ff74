// Recorded drawing cases (data/cases.txt), their reference pictures
// (data/refs.txt), replaying a case on the canvas or on the reference
// rasterizer, and a short readable pixel diff.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "reference_raster.h"

namespace graphics_test {

// The size of every reference picture.
inline constexpr int kPictureWidth = 608;
inline constexpr int kPictureHeight = 496;

struct Command {
  enum class Kind { Pen, Brush, MoveTo, LineTo, Rectangle, Ellipse, FillRect };
  Kind kind = Kind::MoveTo;
  std::uint32_t rgb = 0;  // Pen, Brush: 0xRRGGBB
  int width = 1;          // Pen
  int a[4] = {};          // coordinates, in the order they are written
};

// A case starts on a black picture with a white 1-px pen, a white brush and
// the pen position at (0, 0).
struct DrawCase {
  std::string name;
  std::vector<Command> commands;
};

// A run of equal pixels: row y, columns x0..x1 inclusive, colour 0xRRGGBB.
struct Run {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  std::uint32_t rgb = 0;
};

// The path of a file in the test data folder (fixed at build time, so the
// tests run from any working directory).
std::string DataPath(const std::string& file);

// Parse the two data files; malformed input throws std::runtime_error naming
// the file and line.
std::vector<DrawCase> ReadCases(const std::string& path);
std::map<std::string, std::vector<Run>> ReadPictures(const std::string& path);

// A width x height black raster with the runs painted on it.
std::vector<graphics::Pixel> Expand(const std::vector<Run>& runs, int width, int height);

// The case's start state, then every command.
void Replay(const DrawCase& c, graphics::TCanvas& canvas);
void Replay(const DrawCase& c, reference::Surface& surface);

// Empty when the two rasters are equal; otherwise how many pixels differ,
// their bounding box, and the first `show` of them with expected and actual
// colours.
std::string DiffPixels(const graphics::Pixel* expected, const graphics::Pixel* actual, int width, int height,
                       int show = 8);

// A pixel as RRGGBB, or AARRGGBB when it is not opaque.
std::string FormatPixel(graphics::Pixel p);

}  // namespace graphics_test

namespace graphics {
// gtest prints rectangles in failure messages as [left, top, right, bottom).
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "[" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
// A rectangle as PrintTo writes it, for messages built by hand.
inline std::string Text(const TRect& r) {
  std::ostringstream s;
  PrintTo(r, &s);
  return s.str();
}
}  // namespace graphics
