/*
 * Turns two text files into drawing cases and run-length pictures, replays a case on either of two
 * drawing targets, and compares the resulting rasters. ReadCases yields commands that both Replay
 * overloads step through in file order, while ReadPictures yields runs that Expand paints into a
 * full raster for DiffPixels to set against a drawn one. Both readers hold one block open at a
 * time, from its "case" line to its "end" line, and stop at the first bad line by throwing.
 */
#include "draw_cases.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace graphics_test {
namespace {

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// A missing colour word arrives here as an empty string and fails the length test. The digits are
// checked before std::stoul because that function would also take a sign, leading blanks or a 0x
// prefix, and would stop quietly at the first bad character.
std::uint32_t ParseRgb(const std::string& text, const std::string& path, int line) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    Fail(path, line, "bad colour '" + text + "'");
  }
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

bool IsCommentOrBlank(const std::string& line) {
  // Counting \r as blank lets an empty line of a file with CRLF endings be skipped too.
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

}  // namespace

std::string DataPath(const std::string& file) { return std::string(SKETCHPAD_GRAPHICS_TEST_DATA) + "/" + file; }

std::vector<DrawCase> ReadCases(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<DrawCase> cases;
  // While this is true, cases.back() is the case being filled.
  bool open = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (IsCommentOrBlank(line)) continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "case") {
      if (open) Fail(path, number, "case inside a case");
      DrawCase c;
      if (!(words >> c.name)) Fail(path, number, "case without a name");
      cases.push_back(std::move(c));
      open = true;
      continue;
    }
    // Tested before "end", so an "end" with no case open is rejected as well.
    if (!open) Fail(path, number, "command outside a case");
    if (word == "end") {
      open = false;
      continue;
    }
    Command cmd;
    // Stays 0 for pen and brush, which makes the coordinate loop below a no-op for them.
    int coords = 0;
    if (word == "pen" || word == "brush") {
      std::string rgb;
      words >> rgb;
      cmd.kind = word == "pen" ? Command::Kind::Pen : Command::Kind::Brush;
      cmd.rgb = ParseRgb(rgb, path, number);
      // The width is read for a pen alone; a number after a brush colour is left in the stream and
      // rejected below as an unexpected word.
      if (word == "pen" && !(words >> cmd.width)) Fail(path, number, "pen without a width");
    } else if (word == "moveto" || word == "lineto") {
      cmd.kind = word == "moveto" ? Command::Kind::MoveTo : Command::Kind::LineTo;
      coords = 2;
    } else if (word == "rect" || word == "ellipse" || word == "fillrect") {
      cmd.kind = word == "rect"      ? Command::Kind::Rectangle
                 : word == "ellipse" ? Command::Kind::Ellipse
                                     : Command::Kind::FillRect;
      coords = 4;
    } else {
      Fail(path, number, "unknown command '" + word + "'");
    }
    for (int i = 0; i < coords; ++i) {
      if (!(words >> cmd.a[i])) Fail(path, number, "missing coordinate");
    }
    std::string extra;
    if (words >> extra) Fail(path, number, "unexpected '" + extra + "'");
    cases.back().commands.push_back(cmd);
  }
  // The fault shows only once the input has run out, so the message carries 0 instead of a line
  // number.
  if (open) Fail(path, 0, "last case has no end");
  return cases;
}

std::map<std::string, std::vector<Run>> ReadPictures(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::map<std::string, std::vector<Run>> pictures;
  // Points at the run list of the open picture and is null between pictures, so it doubles as the
  // "inside a case" flag.
  std::vector<Run>* current = nullptr;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (IsCommentOrBlank(line)) continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "case") {
      std::string name;
      if (current || !(words >> name)) Fail(path, number, "bad case line");
      current = &pictures[name];
      continue;
    }
    if (!current) Fail(path, number, "run outside a case");
    if (first == "end") {
      current = nullptr;
      continue;
    }
    Run r;
    std::string rgb;
    r.y = std::stoi(first);
    // A failed read short-circuits the range tests. Since x1 is inclusive, the largest column
    // accepted is 607 and the largest row 495, which keeps each run inside a raster of
    // kPictureWidth x kPictureHeight.
    if (!(words >> r.x0 >> r.x1 >> rgb) || r.x0 > r.x1 || r.x0 < 0 || r.x1 >= kPictureWidth || r.y < 0 ||
        r.y >= kPictureHeight) {
      Fail(path, number, "bad run");
    }
    r.rgb = ParseRgb(rgb, path, number);
    current->push_back(r);
  }
  if (current) Fail(path, 0, "last picture has no end");
  return pictures;
}

// Runs are painted in order, so a later one wins where two overlap. There is no clipping: the
// caller must pass a size that holds each run. With width 608, row 2, column 5 lands at index 2 *
// 608 + 5 = 1221.
std::vector<graphics::Pixel> Expand(const std::vector<Run>& runs, int width, int height) {
  std::vector<graphics::Pixel> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
  for (const Run& r : runs) {
    for (int x = r.x0; x <= r.x1; ++x) pixels[static_cast<std::size_t>(r.y) * width + x] = 0xFF000000u | r.rgb;
  }
  return pixels;
}

// Sets the tools and the pen position but does not clear the pixels, so the black background has
// to come from the canvas passed in.
void Replay(const DrawCase& c, graphics::TCanvas& canvas) {
  canvas.Pen.Color = graphics::clWhite;
  canvas.Pen.Width = 1;
  canvas.Brush.Color = graphics::clWhite;
  canvas.MoveTo(0, 0);
  for (const Command& cmd : c.commands) {
    // The files write colours red first; a colour value keeps red in its low byte.
    const auto colour = graphics::RGBToColor(static_cast<int>(cmd.rgb >> 16), static_cast<int>(cmd.rgb >> 8),
                                             static_cast<int>(cmd.rgb));
    switch (cmd.kind) {
      case Command::Kind::Pen:
        canvas.Pen.Color = colour;
        canvas.Pen.Width = cmd.width;
        break;
      case Command::Kind::Brush: canvas.Brush.Color = colour; break;
      case Command::Kind::MoveTo: canvas.MoveTo(cmd.a[0], cmd.a[1]); break;
      case Command::Kind::LineTo: canvas.LineTo(cmd.a[0], cmd.a[1]); break;
      case Command::Kind::Rectangle: canvas.Rectangle(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
      case Command::Kind::Ellipse: canvas.Ellipse(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
      case Command::Kind::FillRect: canvas.FillRect(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
    }
  }
}

// Mirrors the canvas overload step by step; a new command kind or a changed start value belongs in
// both, or the two targets draw different cases. Here colours are stored as pixels, so 0x102030
// only gains its opaque top byte and becomes 0xFF102030.
void Replay(const DrawCase& c, reference::Surface& surface) {
  surface.pen = 0xFFFFFFFFu;
  surface.penWidth = 1;
  surface.brush = 0xFFFFFFFFu;
  surface.MoveTo(0, 0);
  for (const Command& cmd : c.commands) {
    switch (cmd.kind) {
      case Command::Kind::Pen:
        surface.pen = 0xFF000000u | cmd.rgb;
        surface.penWidth = cmd.width;
        break;
      case Command::Kind::Brush: surface.brush = 0xFF000000u | cmd.rgb; break;
      case Command::Kind::MoveTo: surface.MoveTo(cmd.a[0], cmd.a[1]); break;
      case Command::Kind::LineTo: surface.LineTo(cmd.a[0], cmd.a[1]); break;
      case Command::Kind::Rectangle: surface.Rectangle(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
      case Command::Kind::Ellipse: surface.Ellipse(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
      case Command::Kind::FillRect: surface.FillRect(cmd.a[0], cmd.a[1], cmd.a[2], cmd.a[3]); break;
    }
  }
}

// 0xFF00FF80 prints as 00ff80 and 0x8000FF80 as 8000ff80, so two pixels that differ in alpha alone
// still read differently in a diff.
std::string FormatPixel(graphics::Pixel p) {
  char text[16];
  if ((p >> 24) == 0xFF) {
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(p & 0xFFFFFFu));
  } else {
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(p));
  }
  return text;
}

std::string DiffPixels(const graphics::Pixel* expected, const graphics::Pixel* actual, int width, int height,
                       int show) {
  long wrong = 0;
  // The box starts inside out, so the first differing pixel sets all four sides. Differences at
  // (3, 5) and (7, 2) end as x 3..7, y 2..5.
  int left = width, top = height, right = -1, bottom = -1;
  std::ostringstream first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if (expected[i] == actual[i]) continue;
      // Only the listing stops at the limit; the count and the box go on to cover the whole
      // raster.
      if (wrong < show) {
        first << "\n  (" << x << ", " << y << ") expected " << FormatPixel(expected[i]) << " got "
              << FormatPixel(actual[i]);
      }
      ++wrong;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Has to come before the summary, as the box is still inside out when nothing differed.
  if (wrong == 0) return {};
  std::ostringstream out;
  out << wrong << " wrong pixel" << (wrong == 1 ? "" : "s") << " in x " << left << ".." << right << ", y " << top
      << ".." << bottom << "; first:" << first.str();
  return out.str();
}

}  // namespace graphics_test
