#include "reference_raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace reference {
namespace {

void CheckCoord(Coord v) {
  if (v < -kMaxCoord || v > kMaxCoord) {
    throw std::invalid_argument("reference raster: coordinate " + std::to_string(v) + " out of range");
  }
}

int EffectiveWidth(int width) {
  if (width > kMaxPenWidth) {
    throw std::invalid_argument("reference raster: pen width " + std::to_string(width) + " out of range");
  }
  return std::max(width, 1);
}

Coord Abs(Coord v) { return v < 0 ? -v : v; }

// Exact floor(a / b) and ceil(a / b) for b != 0; C++ division truncates.
Coord FloorDiv(Coord a, Coord b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  Coord q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
Coord CeilDiv(Coord a, Coord b) { return -FloorDiv(-a, b); }

// floor(v + 1/2), the rounding the wide line's half-widths use.
Coord Round(double v) { return static_cast<Coord>(std::floor(v + 0.5)); }

void AddPoint(Shape& s, Point p) { s.push_back({p.y, p.x, p.x}); }

void Append(Shape& to, const Shape& from) { to.insert(to.end(), from.begin(), from.end()); }

struct NormalBox {
  Coord l, t, r, b;
  Coord W() const { return r - l; }
  Coord H() const { return b - t; }
};

NormalBox Normalise(Coord x1, Coord y1, Coord x2, Coord y2) {
  for (Coord v : {x1, y1, x2, y2}) CheckCoord(v);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The closed path (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t), each leg
// one LineTo with the pen: a rectangle's outline, and what an ellipse too
// thin for its walk paints.
Shape BoxOutline(const NormalBox& box, int width) {
  const Point corners[] = {
      {box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}, {box.l, box.t}};
  Shape s;
  for (int i = 0; i < 4; ++i) Append(s, Line(corners[i], corners[i + 1], width));
  return s;
}

}  // namespace

std::vector<Point> EllipseWalk(Coord W, Coord H) {
  const Coord a = W - 1;
  const Coord c = H - 1;
  Coord x = a;
  Coord y = H / 2;
  Coord dx = 4 * c * c * (1 - a);
  Coord dy = 4 * a * a * (1 + c % 2);
  Coord err = dx + dy + a * a * (c % 2);
  std::vector<Point> quarter;
  while (x >= W / 2) {
    quarter.push_back({x, y});
    // The walk always ends within the box; a runaway would mean a broken
    // transcription, so stop loudly instead of looping.
    if (y > c + 1 || static_cast<Coord>(quarter.size()) > W + H + 4) {
      throw std::logic_error("reference raster: ellipse walk left its box");
    }
    const Coord e2 = 2 * err;
    if (e2 >= dx) {
      x -= 1;
      dx += 8 * c * c;
      err += dx;
    }
    if (e2 <= dy) {
      y += 1;
      dy += 8 * a * a;
      err += dy;
    }
  }
  return quarter;
}

namespace {

// The quarter of the outline path: the walk, then, when it stopped above the
// bottom row (tall narrow boxes), straight down from its last point to that
// row, so that the ellipse reaches both ends of its box.
std::vector<Point> EllipseQuarter(Coord W, Coord H) {
  std::vector<Point> quarter = EllipseWalk(W, H);
  const Point last = quarter.back();
  for (Coord y = last.y + 1; y <= H - 1; ++y) quarter.push_back({last.x, y});
  return quarter;
}

// Per row, the leftmost and rightmost pixel of a set of points; the brush of
// an ellipse fills strictly between them.
Shape FillBetweenExtremes(const std::vector<Point>& pixels) {
  Shape fill;
  if (pixels.empty()) return fill;
  const auto [low, high] =
      std::minmax_element(pixels.begin(), pixels.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
  const Coord top = low->y;
  std::vector<std::pair<Coord, Coord>> rows(static_cast<std::size_t>(high->y - top + 1), {1, 0});
  for (const Point& p : pixels) {
    auto& [lo, hi] = rows[static_cast<std::size_t>(p.y - top)];
    if (lo > hi) {
      lo = hi = p.x;
    } else {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [lo, hi] = rows[i];
    if (hi - lo >= 2) fill.push_back({top + static_cast<Coord>(i), lo + 1, hi - 1});
  }
  return fill;
}

bool Meets(const Box& keep, Coord left, Coord top, Coord right, Coord bottom) {
  return left < keep.right && right > keep.left && top < keep.bottom && bottom > keep.top;
}

}  // namespace

Box BoundsOnRaster(const Shape& shape, int width, int height) {
  Box b{width, height, 0, 0};
  for (const Span& s : shape) {
    if (s.y < 0 || s.y >= height) continue;
    const Coord x0 = std::max<Coord>(s.x0, 0);
    const Coord x1 = std::min<Coord>(s.x1, width - 1);
    if (x0 > x1) continue;
    b.left = std::min(b.left, x0);
    b.right = std::max(b.right, x1 + 1);
    b.top = std::min(b.top, s.y);
    b.bottom = std::max(b.bottom, s.y + 1);
  }
  return b.Empty() ? Box{} : b;
}

bool Contains(const Shape& shape, Coord x, Coord y) {
  return std::any_of(shape.begin(), shape.end(), [&](const Span& s) { return s.y == y && s.x0 <= x && x <= s.x1; });
}

std::vector<Point> ThinLine(Point from, Point to) {
  std::vector<Point> pixels;
  AppendThinLine(from, to, pixels);
  return pixels;
}

void AppendThinLine(Point from, Point to, std::vector<Point>& pixels) {
  for (Coord v : {from.x, from.y, to.x, to.y}) CheckCoord(v);
  const Coord dx = to.x - from.x;
  const Coord dy = to.y - from.y;
  const Coord n = std::max(Abs(dx), Abs(dy));
  for (Coord i = 0; i < n; ++i) {
    // Minor coordinate = ceil(exact - 1/2): round to nearest, ties to the
    // smaller value. With exact = m1 + i * dminor / dmajor that is
    // m1 + ceil((2 * i * dminor - dmajor) / (2 * dmajor)), all in integers.
    if (Abs(dx) >= Abs(dy)) {
      const Coord step = dx > 0 ? 1 : -1;
      const Coord x = from.x + i * step;
      pixels.push_back({x, from.y + CeilDiv(2 * (x - from.x) * dy - dx, 2 * dx)});
    } else {
      const Coord step = dy > 0 ? 1 : -1;
      const Coord y = from.y + i * step;
      pixels.push_back({from.x + CeilDiv(2 * (y - from.y) * dx - dy, 2 * dy), y});
    }
  }
}

Shape PenDot(Point c, int width) {
  const int w = EffectiveWidth(width);
  const Coord l = c.x - w / 2;
  const Coord t = c.y - w / 2;
  // A 1-px pen and a brush of the same colour: outline and fill both count.
  EllipseParts parts = EllipseShapes(l, t, l + w, t + w, 1);
  Append(parts.fill, parts.outline);
  return parts.fill;
}

Shape WideBody(Point p1, Point p2, int width) {
  const Coord w = EffectiveWidth(width);
  const Coord dx = p2.x - p1.x;
  const Coord dy = p2.y - p1.y;
  Shape body;
  if (dx == 0 && dy == 0) return body;
  if (dy == 0) {
    for (Coord y = p1.y - w / 2; y <= p1.y - w / 2 + w - 1; ++y)
      body.push_back({y, std::min(p1.x, p2.x), std::max(p1.x, p2.x)});
    return body;
  }
  if (dx == 0) {
    for (Coord y = std::min(p1.y, p2.y); y <= std::max(p1.y, p2.y); ++y)
      body.push_back({y, p1.x - w / 2, p1.x - w / 2 + w - 1});
    return body;
  }

  const double L = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double wx = static_cast<double>(w * Abs(dy)) / L;
  const double wy = static_cast<double>(w * Abs(dx)) / L;
  const Point n{Round(wx / 2), Round(wy / 2)};
  const Point m{Round((wx + 1) / 2), Round((wy + 1) / 2)};
  Point quad[4];
  if ((dx > 0) == (dy > 0)) {
    quad[0] = {p1.x - n.x, p1.y + n.y};
    quad[1] = {p1.x + m.x, p1.y - m.y};
    quad[2] = {p2.x + m.x, p2.y - m.y};
    quad[3] = {p2.x - n.x, p2.y + n.y};
  } else {
    quad[0] = {p1.x - n.x, p1.y - n.y};
    quad[1] = {p1.x + m.x, p1.y + m.y};
    quad[2] = {p2.x + m.x, p2.y + m.y};
    quad[3] = {p2.x - n.x, p2.y - n.y};
  }

  Coord top = quad[0].y;
  Coord bottom = quad[0].y;
  for (const Point& q : quad) {
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  for (Coord y = top; y <= bottom; ++y) {
    // Crossings with the non-horizontal edges, each edge counted on rows
    // [its top, its bottom). Only ceil(crossing) matters: a pixel x is in when
    // left <= x < right, i.e. ceil(left) <= x < ceil(right); ceil keeps the
    // order, so sorting the ceilings pairs them as the exact values would.
    std::vector<Coord> xs;
    for (int i = 0; i < 4; ++i) {
      const Point a = quad[i];
      const Point b = quad[(i + 1) % 4];
      if (a.y == b.y) continue;
      if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      xs.push_back(a.x + CeilDiv((y - a.y) * (b.x - a.x), b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      if (xs[i + 1] > xs[i]) body.push_back({y, xs[i], xs[i + 1] - 1});
    }
  }
  return body;
}

Shape Line(Point from, Point to, int width) {
  for (Coord v : {from.x, from.y, to.x, to.y}) CheckCoord(v);
  const int w = EffectiveWidth(width);
  Shape s;
  if (w == 1) {
    for (const Point& p : ThinLine(from, to)) AddPoint(s, p);
    return s;
  }
  s = PenDot(from, w);
  Append(s, PenDot(to, w));
  Append(s, WideBody(from, to, w));
  return s;
}

std::vector<Point> EllipsePath(Coord x1, Coord y1, Coord x2, Coord y2) {
  const NormalBox box = Normalise(x1, y1, x2, y2);
  const Coord W = box.W();
  const Coord H = box.H();
  std::vector<Point> path;
  if (W == 0 || H == 0) return path;
  if (W <= 2 || H <= 2) {
    // Too thin for the walk; such boxes are drawn as their rectangle path.
    return {{box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}, {box.l, box.t}};
  }
  const std::vector<Point> q = EllipseQuarter(W, H);
  std::vector<Point> raw;
  for (auto it = q.begin(); it != q.end(); ++it) raw.push_back({it->x, it->y});
  for (auto it = q.rbegin(); it != q.rend(); ++it) raw.push_back({W - 1 - it->x, it->y});
  for (auto it = q.begin(); it != q.end(); ++it) raw.push_back({W - 1 - it->x, H - 1 - it->y});
  for (auto it = q.rbegin(); it != q.rend(); ++it) raw.push_back({it->x, H - 1 - it->y});
  raw.push_back(q.front());
  for (const Point& p : raw) {
    const Point at{box.l + p.x, box.t + p.y};
    if (path.empty() || !(path.back() == at)) path.push_back(at);
  }
  return path;
}

EllipseParts EllipseShapes(Coord x1, Coord y1, Coord x2, Coord y2, int width, const Box* keep) {
  const NormalBox box = Normalise(x1, y1, x2, y2);
  const int w = EffectiveWidth(width);
  EllipseParts parts;
  if (box.W() == 0 || box.H() == 0) return parts;
  if (box.W() <= 2 || box.H() <= 2) {
    // The whole box with the pen, no brush: its rectangle path.
    parts.outline = BoxOutline(box, w);
    return parts;
  }
  const std::vector<Point> path = EllipsePath(x1, y1, x2, y2);
  std::vector<Point> thin;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) AppendThinLine(path[i], path[i + 1], thin);
  parts.fill = FillBetweenExtremes(thin);
  if (w == 1) {
    for (const Point& p : thin) AddPoint(parts.outline, p);
    return parts;
  }
  const Shape dot = PenDot({0, 0}, w);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Point a = path[i];
    const Point b = path[i + 1];
    // A step's dots and body stay within w + 1 of its end points (dot
    // half-spans <= w/2, body half-widths <= (w + 2)/2), so a step whose box
    // grown by w + 2 misses `keep` paints nothing there.
    const Coord margin = w + 2;
    if (keep && !Meets(*keep, std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin + 1,
                       std::max(a.y, b.y) + margin + 1)) {
      continue;
    }
    // Line(a, b, w), with the dot computed once for all steps.
    for (const Point end : {a, b}) {
      for (const Span& d : dot) parts.outline.push_back({end.y + d.y, end.x + d.x0, end.x + d.x1});
    }
    Append(parts.outline, WideBody(a, b, w));
  }
  return parts;
}

Surface::Surface(int width, int height, graphics::Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Surface::Paint(const Shape& shape, graphics::Pixel colour) {
  for (const Span& s : shape) {
    if (s.y < 0 || s.y >= height_) continue;
    const Coord x0 = std::max<Coord>(s.x0, 0);
    const Coord x1 = std::min<Coord>(s.x1, width_ - 1);
    if (x0 > x1) continue;
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(s.y) * width_;
    std::fill(row + x0, row + x1 + 1, colour);
  }
}

Shape Surface::LineTo(Coord x, Coord y) {
  const Shape s = Line(pos, {x, y}, penWidth);
  Paint(s, pen);
  pos = {x, y};
  return s;
}

Shape Surface::Rectangle(Coord x1, Coord y1, Coord x2, Coord y2) {
  const NormalBox box = Normalise(x1, y1, x2, y2);
  Shape painted;
  if (box.W() == 0 || box.H() == 0) return painted;
  Shape fill;
  for (Coord y = box.t + 1; y <= box.b - 2; ++y) {
    if (box.l + 1 <= box.r - 2) fill.push_back({y, box.l + 1, box.r - 2});
  }
  const Shape outline = BoxOutline(box, penWidth);
  Paint(fill, brush);
  Paint(outline, pen);
  painted = fill;
  Append(painted, outline);
  return painted;
}

Shape Surface::Ellipse(Coord x1, Coord y1, Coord x2, Coord y2) {
  // Only the raster can show the outline's steps; skipping those that cannot
  // reach it keeps a 65 535-wide ellipse with a wide pen affordable.
  const Box raster{0, 0, width_, height_};
  const EllipseParts parts = EllipseShapes(x1, y1, x2, y2, penWidth, &raster);
  Paint(parts.fill, brush);
  Paint(parts.outline, pen);
  Shape painted = parts.fill;
  Append(painted, parts.outline);
  return painted;
}

Shape Surface::FillRect(Coord x1, Coord y1, Coord x2, Coord y2) {
  for (Coord v : {x1, y1, x2, y2}) CheckCoord(v);
  Shape fill;
  if (x2 > x1) {
    for (Coord y = y1; y < y2; ++y) fill.push_back({y, x1, x2 - 1});
  }
  Paint(fill, brush);
  return fill;
}

Shape Surface::Draw(Coord x, Coord y, const graphics::Pixel* source, int sw, int sh) {
  CheckCoord(x);
  CheckCoord(y);
  Shape painted;
  for (int sy = 0; sy < sh; ++sy) {
    for (int sx = 0; sx < sw; ++sx) {
      const Shape one{{y + sy, x + sx, x + sx}};
      Paint(one, source[static_cast<std::size_t>(sy) * sw + sx]);
    }
    if (sw > 0) painted.push_back({y + sy, x, x + sw - 1});
  }
  return painted;
}

}  // namespace reference
