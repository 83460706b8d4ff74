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

// A Column source that gives the same span on every row.
struct SameSpan {
  Span x;
  Span operator()() const { return x; }
};

// The most spans a shape gives for one row: a rectangle's pen spans (up to
// eight) with its brush between two of them.
inline constexpr int kMaxRowSpans = 9;

// A shape's sink.
// - Width(), Height(): the raster's size. A shape visits only what can land
//   on it (that is what bounds its cost), and may leave spans unclipped.
// - Pixels(x0, y0, x1, y1): the box x0..x1 x y0..y1 on the raster that
//   holds exactly the single pixels given next, up to the next such call.
// - Plot(x, y): one pen pixel in that box. What the 1-px line gives, pixel
//   by pixel.
// - Paint(y, x0, x1, ink): columns x0..x1 of row y; any values, the sink
//   clips. Later spans paint over earlier ones.
// - Row(y, spans, n): every span a shape paints on row y at once, apart and
//   in column order, n <= kMaxRowSpans. The rectangle and the ellipse give
//   each row's spans this way, rows top to bottom; what they add afterwards
//   (the wide ellipse's loose bumps) comes through Paint.
// - Rows(y0, y1, spans, n): rows y0..y1 each as Row(y, spans, n) would give
//   them: a stretch of alike rows (a rectangle's sides), said once.
// - Column(y0, count, next): one pen span on each of the rows y0 ..
//   y0 + count - 1, all on the raster, each the value of next() (called in
//   row order): a wide line's long stretch. The columns any values.
template <typename S>
concept ShapeSink = requires(S& sink, const S& csink, i64 y, i64 x, int px, const InkSpan* spans, int n, Ink ink) {
  { csink.Width() } -> std::convertible_to<i64>;
  { csink.Height() } -> std::convertible_to<i64>;
  sink.Pixels(px, px, px, px);
  sink.Plot(px, px);
  sink.Paint(y, x, x, ink);
  sink.Row(y, spans, n);
  sink.Rows(y, y, spans, n);
  sink.Column(y, n, SameSpan{});
};

}  // namespace graphics::raster
