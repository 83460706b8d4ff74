// What a shape tells, and to whom. The shapes (shape_*.h) are pure geometry:
// they work out which columns of which rows they cover and hand them to a
// sink. They know nothing of pixels, restores or changed areas; the painter
// (painter.h) is the sink that writes, and tests use sinks that only record.
#pragma once

#include <concepts>

#include "graphics/geometry.h"

namespace graphics::raster {

// What paints a span: the pen or the brush of the operation.
enum class Ink : unsigned char { Pen, Brush };

struct InkSpan {
  Span x;
  Ink ink;
};

// The most spans a shape gives for one row: a rectangle's brush and up to
// eight pen spans.
inline constexpr int kMaxRowSpans = 9;

// A shape's sink.
// - Width(), Height(): the raster's size. A shape visits only what can land
//   on it (that is what bounds its cost), and may leave spans unclipped.
// - Plot(x, y): one pen pixel, on the raster (0 <= x < Width(), 0 <= y <
//   Height()). What the 1-px line gives, pixel by pixel.
// - Paint(y, x0, x1, ink): columns x0..x1 of row y; any values, the sink
//   clips. Later spans paint over earlier ones.
// - Row(y, spans, n): every span a shape paints on row y at once, in the
//   order they are painted (later over earlier), n <= kMaxRowSpans. The rectangle and the
//   ellipse give each row's spans this way, rows top to bottom; what they add
//   afterwards (the wide ellipse's loose bumps) comes through Paint.
template <typename S>
concept ShapeSink = requires(S& sink, const S& csink, i64 y, i64 x, int px, const InkSpan* spans, int n, Ink ink) {
  { csink.Width() } -> std::convertible_to<i64>;
  { csink.Height() } -> std::convertible_to<i64>;
  sink.Plot(px, px);
  sink.Paint(y, x, x, ink);
  sink.Row(y, spans, n);
};

}  // namespace graphics::raster
