// The operations a drag performs, each beside its QPainter counterpart on a
// QImage of the same size (RGB32, no antialiasing, round caps and joins,
// solid pen and brush), and the copies and fills beside memcpy / memset of
// the picture. Names pair up as Canvas_X / QPainter_X; bench/ratios.py reads
// them.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "graphics/canvas.h"

namespace {

constexpr int kW = 608;
constexpr int kH = 496;
constexpr std::size_t kBytes = std::size_t(kW) * kH * 4;

using graphics::TBitmap;
using graphics::TCanvas;

// A picture with something on it, as during a drag.
struct Surface {
  TBitmap bitmap{kW, kH};
  TCanvas& canvas = bitmap.Canvas();
  explicit Surface(int penWidth) {
    canvas.Pen = {graphics::clYellow, penWidth};
    canvas.Brush = {graphics::clBlue};
  }
};

struct Painter {
  QImage image{kW, kH, QImage::Format_RGB32};
  QPainter painter;
  explicit Painter(int penWidth) {
    image.fill(Qt::black);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(Qt::yellow), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QBrush(QColor(Qt::blue)));
  }
};

// --- freehand segment of about 8 px: one mouse move of the pen tool ---

void Canvas_Segment(benchmark::State& state) {
  Surface s(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const int x = 200 + (i & 63), y = 200 + ((i >> 6) & 63);
    s.canvas.MoveTo(x, y);
    benchmark::DoNotOptimize(s.canvas.LineTo(x + 7, y + 4));
    ++i;
  }
}
void QPainter_Segment(benchmark::State& state) {
  Painter p(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const int x = 200 + (i & 63), y = 200 + ((i >> 6) & 63);
    p.painter.drawLine(x, y, x + 7, y + 4);
    ++i;
  }
}
BENCHMARK(Canvas_Segment)->Arg(1)->Arg(5)->Arg(50);
BENCHMARK(QPainter_Segment)->Arg(1)->Arg(5)->Arg(50);

// --- copies and fills of the whole picture ---

void Memcpy_Picture(benchmark::State& state) {
  std::vector<std::uint32_t> a(kBytes / 4, 1), b(kBytes / 4, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
void Memset_Picture(benchmark::State& state) {
  std::vector<std::uint32_t> a(kBytes / 4, 1);
  for (auto _ : state) {
    std::memset(a.data(), 0x5A, kBytes);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Memcpy_Picture);
BENCHMARK(Memset_Picture);

// Taking the snapshot at a press.
void Canvas_Snapshot(benchmark::State& state) {
  Surface s(1);
  TBitmap snapshot;
  snapshot.Assign(s.bitmap);
  for (auto _ : state) {
    snapshot.Assign(s.bitmap);
    benchmark::ClobberMemory();
  }
}
void QPainter_Snapshot(benchmark::State& state) {
  Painter p(1);
  QImage snapshot;
  for (auto _ : state) {
    snapshot = p.image.copy();  // an independent copy, as the snapshot must be
    benchmark::DoNotOptimize(snapshot.constBits());
  }
}
BENCHMARK(Canvas_Snapshot);
BENCHMARK(QPainter_Snapshot);

// Drawing a whole other picture onto the surface (no snapshot shortcut).
void Canvas_DrawPicture(benchmark::State& state) {
  Surface s(1);
  TBitmap other(kW, kH, 0xFF102030u);
  for (auto _ : state) benchmark::DoNotOptimize(s.canvas.Draw(0, 0, other));
}
void QPainter_DrawPicture(benchmark::State& state) {
  Painter p(1);
  QImage other(kW, kH, QImage::Format_RGB32);
  other.fill(QColor(0x10, 0x20, 0x30));
  for (auto _ : state) p.painter.drawImage(0, 0, other);
}
BENCHMARK(Canvas_DrawPicture);
BENCHMARK(QPainter_DrawPicture);

// Clearing the picture.
void Canvas_FillPicture(benchmark::State& state) {
  Surface s(1);
  for (auto _ : state) benchmark::DoNotOptimize(s.canvas.FillRect(0, 0, kW, kH));
}
void QPainter_FillPicture(benchmark::State& state) {
  Painter p(1);
  for (auto _ : state) p.painter.fillRect(0, 0, kW, kH, QColor(Qt::blue));
}
BENCHMARK(Canvas_FillPicture);
BENCHMARK(QPainter_FillPicture);

// --- shapes: 300 x 200, and picture-sized ---

enum Shape { kRect, kEllipse };

template <Shape shape>
void Canvas_Shape(benchmark::State& state) {
  Surface s(int(state.range(0)));
  const int x1 = int(state.range(1)), y1 = int(state.range(2)), x2 = int(state.range(3)), y2 = int(state.range(4));
  int i = 0;
  for (auto _ : state) {
    // Alternating brush colours: every shape changes what it paints.
    s.canvas.Brush.Color = (i++ & 1) ? graphics::clBlue : graphics::clNavy;
    benchmark::DoNotOptimize(shape == kRect ? s.canvas.Rectangle(x1, y1, x2, y2) : s.canvas.Ellipse(x1, y1, x2, y2));
  }
}
template <Shape shape>
void QPainter_Shape(benchmark::State& state) {
  Painter p(int(state.range(0)));
  const int x1 = int(state.range(1)), y1 = int(state.range(2)), x2 = int(state.range(3)), y2 = int(state.range(4));
  // The same box: corners x1..x2-1, y1..y2-1.
  const QRect box(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
  for (auto _ : state) {
    if (shape == kRect) {
      p.painter.drawRect(box);
    } else {
      p.painter.drawEllipse(box);
    }
  }
}
// Each case at pen widths 1 and 50, the surface beside QPainter on the same box.
#define SIDE_BY_SIDE(canvas, painter, name, x1, y1, x2, y2)                                       \
  BENCHMARK(canvas)->Name("Canvas_" name)->Args({1, x1, y1, x2, y2})->Args({50, x1, y1, x2, y2}); \
  BENCHMARK(painter)->Name("QPainter_" name)->Args({1, x1, y1, x2, y2})->Args({50, x1, y1, x2, y2})
SIDE_BY_SIDE(Canvas_Shape<kRect>, QPainter_Shape<kRect>, "Rect300x200", 150, 150, 450, 350);
SIDE_BY_SIDE(Canvas_Shape<kEllipse>, QPainter_Shape<kEllipse>, "Ellipse300x200", 150, 150, 450, 350);
SIDE_BY_SIDE(Canvas_Shape<kEllipse>, QPainter_Shape<kEllipse>, "EllipsePicture", 0, 0, kW, kH);
SIDE_BY_SIDE(Canvas_Shape<kRect>, QPainter_Shape<kRect>, "RectPicture", 0, 0, kW, kH);
// Box -32768..32767 on both axes.
SIDE_BY_SIDE(Canvas_Shape<kEllipse>, QPainter_Shape<kEllipse>, "EllipseExtreme", -32768, -32768, 32768, 32768);
SIDE_BY_SIDE(Canvas_Shape<kRect>, QPainter_Shape<kRect>, "RectExtreme", -32768, -32768, 32768, 32768);

// --- lines across the picture, and across the extreme box ---

void Canvas_Line(benchmark::State& state) {
  Surface s(int(state.range(0)));
  const int x1 = int(state.range(1)), y1 = int(state.range(2)), x2 = int(state.range(3)), y2 = int(state.range(4));
  for (auto _ : state) {
    s.canvas.MoveTo(x1, y1);
    benchmark::DoNotOptimize(s.canvas.LineTo(x2, y2));
  }
}
void QPainter_Line(benchmark::State& state) {
  Painter p(int(state.range(0)));
  const int x1 = int(state.range(1)), y1 = int(state.range(2)), x2 = int(state.range(3)), y2 = int(state.range(4));
  for (auto _ : state) p.painter.drawLine(x1, y1, x2, y2);
}
SIDE_BY_SIDE(Canvas_Line, QPainter_Line, "LinePicture", 0, 0, kW - 1, kH - 1);
// Corner to corner of the extreme box: passes through the picture.
SIDE_BY_SIDE(Canvas_Line, QPainter_Line, "LineExtreme", -32768, -32768, 32767, 32767);

// --- the rubber-band step: snapshot back, then the new preview ---

void Canvas_RubberBand(benchmark::State& state) {
  Surface s(5);
  s.canvas.Ellipse(100, 100, 500, 400);  // something already on the picture
  TBitmap snapshot;
  snapshot.Assign(s.bitmap);
  int i = 0;
  for (auto _ : state) {
    const int dx = i & 15;
    s.canvas.Draw(0, 0, snapshot);
    benchmark::DoNotOptimize(s.canvas.Ellipse(150 - dx, 150, 450 - dx, 350));
    ++i;
  }
}
void QPainter_RubberBand(benchmark::State& state) {
  Painter p(5);
  p.painter.drawEllipse(100, 100, 400, 300);
  const QImage snapshot = p.image.copy();
  int i = 0;
  for (auto _ : state) {
    const int dx = i & 15;
    p.painter.drawImage(0, 0, snapshot);
    p.painter.drawEllipse(QRect(QPoint(150 - dx, 150), QPoint(449 - dx, 349)));
    ++i;
  }
}
BENCHMARK(Canvas_RubberBand);
BENCHMARK(QPainter_RubberBand);

// The same step at picture size, the corner moving by one pixel: the
// previous preview covers the picture, so drawing the snapshot back restores
// the whole picture, most of which the new shape then paints over. Argument:
// pen width.
template <Shape shape>
void Canvas_RubberBandPicture(benchmark::State& state) {
  Surface s(int(state.range(0)));
  TBitmap snapshot;
  snapshot.Assign(s.bitmap);
  int i = 0;
  for (auto _ : state) {
    const int d = i & 1;
    s.canvas.Draw(0, 0, snapshot);
    benchmark::DoNotOptimize(shape == kEllipse ? s.canvas.Ellipse(0, 0, kW - 1 - d, kH - 1 - d)
                                               : s.canvas.Rectangle(0, 0, kW - 1 - d, kH - 1 - d));
    benchmark::DoNotOptimize(s.bitmap.Bits());  // what the window's repaint reads
    ++i;
  }
}
template <Shape shape>
void QPainter_RubberBandPicture(benchmark::State& state) {
  Painter p(int(state.range(0)));
  const QImage snapshot = p.image.copy();
  int i = 0;
  for (auto _ : state) {
    const int d = i & 1;
    p.painter.drawImage(0, 0, snapshot);
    const QRect box(QPoint(0, 0), QPoint(kW - 2 - d, kH - 2 - d));
    if (shape == kEllipse) {
      p.painter.drawEllipse(box);
    } else {
      p.painter.drawRect(box);
    }
    ++i;
  }
}
BENCHMARK(Canvas_RubberBandPicture<kRect>)->Name("Canvas_RubberBandRectPicture")->Arg(1)->Arg(5)->Arg(50);
BENCHMARK(QPainter_RubberBandPicture<kRect>)->Name("QPainter_RubberBandRectPicture")->Arg(1)->Arg(5)->Arg(50);
BENCHMARK(Canvas_RubberBandPicture<kEllipse>)->Name("Canvas_RubberBandEllipsePicture")->Arg(1)->Arg(5)->Arg(50);
BENCHMARK(QPainter_RubberBandPicture<kEllipse>)->Name("QPainter_RubberBandEllipsePicture")->Arg(1)->Arg(5)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
