// The cost of one mouse move on the picture, end to end: Qt's input entry,
// the window's handler, the drawing, and the repaint of what changed into the
// window's backing image (the offscreen platform keeps the window's backing
// store as a QImage of the window's size). For each tool at pen widths 1, 5
// and 50, and for the rectangle and ellipse rubber band at picture size.
//
// Beside it, in the same run: the same handlers written the straightforward
// way (QPainter on a QImage, no antialiasing, round caps and joins, the whole
// picture repainted after every move), driven through the same input entry,
// and one memcpy of the picture. After the run the ratios the goals are
// stated in are printed, with the paint pass of a picture-sized move on its
// own (the whole picture repainted, nothing drawn) beside the rubber band:
//   - a freehand move at least 5 times cheaper than the straightforward one;
//   - a picture-sized rubber-band move within 3 times one picture memcpy;
//   - the repainted area of a freehand move no larger than the segment's
//     bounding box plus the pen width (the repainted pixels per move are
//     reported as the counter repaint_px; tests/stream checks the bound).
//
// Run it on the offscreen platform (it picks it unless QT_QPA_PLATFORM says
// otherwise), from an optimised build.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controls/timage.h"
#include "driver.h"

namespace {

constexpr int kW = 608;
constexpr int kH = 496;
constexpr int kWidths[] = {1, 5, 50};

enum class Tool { Pen, Line, Rectangle, Ellipse };
const char* Name(Tool t) {
  switch (t) {
    case Tool::Pen: return "freehand";
    case Tool::Line: return "line";
    case Tool::Rectangle: return "rectangle";
    case Tool::Ellipse: return "ellipse";
  }
  return "";
}
const char* ToolText(Tool t) {
  switch (t) {
    case Tool::Pen: return "pen";
    case Tool::Line: return "line";
    case Tool::Rectangle: return "rectangle";
    case Tool::Ellipse: return "ellipse";
  }
  return "";
}

// Where the pointer goes on move i. A freehand or line drag moves by (7, 4)
// each time, back and forth, so every segment is the same; a small shape's
// corner circles 60 pixels from its anchor; a rubber band at picture size
// alternates between two corners one pixel apart.
QPoint Path(int i, bool pictureSized, Tool t) {
  if (pictureSized) return (i & 1) ? QPoint(kW - 1, kH - 1) : QPoint(kW - 2, kH - 2);
  if (t == Tool::Rectangle || t == Tool::Ellipse) {
    const int k = i % 16;
    return {260 + (k < 8 ? k : 16 - k) * 3, 260 + (k < 8 ? 8 - k : k - 8) * 3};
  }
  const int k = i % 120;
  const int s = k < 60 ? k : 120 - k;
  return {100 + 7 * s, 100 + 4 * s};
}
QPoint Anchor(bool pictureSized, Tool t) {
  if (pictureSized) return {0, 0};
  if (t == Tool::Rectangle || t == Tool::Ellipse) return {200, 200};
  return Path(0, false, t);
}

// Sums the areas of the paint events a widget receives.
class PaintArea : public QObject {
 public:
  long long pixels = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += qint64(r.width()) * r.height();
    return false;
  }
};

void Flush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// --- the program's window ---------------------------------------------------

void Ours(benchmark::State& state, Tool tool, int width, bool pictureSized) {
  stream::Driver d;
  // The slider starts at 5, and a move to where it is changes nothing: go
  // elsewhere first.
  const std::string setup = "slider pen " + std::to_string(width == 50 ? 1 : 50) + " drag\nslider pen " +
                            std::to_string(width) + " drag\npen clRed mouse\nfill clBlue mouse\ntool " +
                            ToolText(tool) + "\n";
  d.Run(*stream::ParseText(setup));
  const QPoint a = Anchor(pictureSized, tool);
  d.Perform({.kind = stream::Kind::Press, .x = a.x(), .y = a.y()});
  PaintArea area;
  d.Form().Image1->installEventFilter(&area);
  int i = 1;
  for (auto _ : state) {
    const QPoint p = Path(i++, pictureSized, tool);
    d.Perform({.kind = stream::Kind::Move, .x = p.x(), .y = p.y()});
  }
  d.Form().Image1->removeEventFilter(&area);
  state.counters["repaint_px"] = benchmark::Counter(double(area.pixels) / double(state.iterations()));
}

// The picture repainted whole with nothing drawn: the paint pass of a
// picture-sized move (Qt's dispatch of the paint and one copy into the
// backing image) on its own, so that the rubber band's table can say what is
// left for the restore and the shape.
void RepaintPicture(benchmark::State& state) {
  stream::Driver d;
  TImage& image = *d.Form().Image1;
  image.Picture();  // made before the first paint, as a drag makes it
  PaintArea area;
  image.installEventFilter(&area);
  for (auto _ : state) {
    image.update();
    Flush();
  }
  image.removeEventFilter(&area);
  state.counters["repaint_px"] = benchmark::Counter(double(area.pixels) / double(state.iterations()));
}

// --- the straightforward version -------------------------------------------

// The same four handlers on a QImage drawn with QPainter, the whole picture
// repainted after every move.
class PlainPicture : public QWidget {
 public:
  PlainPicture(QWidget* parent, Tool tool, int width) : QWidget(parent), tool_(tool), width_(width) {
    setGeometry(296, 24, kW, kH);
    setMouseTracking(true);
    picture_.fill(Qt::black);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    drawing_ = true;
    if (tool_ == Tool::Pen) {
      pen_ = e->position().toPoint();
    } else {
      snapshot_ = picture_.copy();
      anchor_ = e->position().toPoint();
    }
  }
  void mouseReleaseEvent(QMouseEvent*) override { drawing_ = false; }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!drawing_) return;
    const QPoint p = e->position().toPoint();
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(Qt::red), width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(Qt::blue));
    switch (tool_) {
      case Tool::Pen:
        painter.drawLine(pen_, p);
        pen_ = p;
        break;
      case Tool::Line:
        painter.drawLine(pen_, anchor_);
        pen_ = anchor_;
        break;
      case Tool::Rectangle:
        painter.drawImage(0, 0, snapshot_);
        painter.drawRect(QRect(anchor_, p).normalized());
        break;
      case Tool::Ellipse:
        painter.drawImage(0, 0, snapshot_);
        painter.drawEllipse(QRect(anchor_, p).normalized());
        break;
    }
    update();
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

 private:
  Tool tool_;
  int width_;
  QImage picture_{kW, kH, QImage::Format_RGB32};
  QImage snapshot_;
  QPoint pen_, anchor_;
  bool drawing_ = false;
};

void Plain(benchmark::State& state, Tool tool, int width, bool pictureSized) {
  QWidget window;
  window.setGeometry(255, 106, 924, 534);
  auto* picture = new PlainPicture(&window, tool, width);  // owned by the window
  window.show();
  Flush();
  const QPoint a = Anchor(pictureSized, tool);
  stream::SendMouse(picture, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, a);
  stream::SendMouse(picture, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, a);
  Flush();
  PaintArea area;
  picture->installEventFilter(&area);
  int i = 1;
  for (auto _ : state) {
    stream::SendMouse(picture, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Path(i++, pictureSized, tool));
    Flush();
  }
  picture->removeEventFilter(&area);
  stream::SendMouse(picture, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Path(i, pictureSized, tool));
  state.counters["repaint_px"] = benchmark::Counter(double(area.pixels) / double(state.iterations()));
}

void Memcpy(benchmark::State& state) {
  std::vector<std::uint32_t> a(std::size_t(kW) * kH, 1), b(std::size_t(kW) * kH, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

std::string MoveName(const char* who, Tool t, int w) {
  return std::string(who) + "/" + Name(t) + "/" + std::to_string(w);
}
std::string BandName(const char* who, Tool t, int w) {
  return std::string(who) + "/rubber-band-" + Name(t) + "/" + std::to_string(w);
}

void Register() {
  for (const Tool t : {Tool::Pen, Tool::Line, Tool::Rectangle, Tool::Ellipse}) {
    for (const int w : kWidths) {
      benchmark::RegisterBenchmark(MoveName("Ours", t, w).c_str(), Ours, t, w, false)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(MoveName("Plain", t, w).c_str(), Plain, t, w, false)->Unit(benchmark::kMicrosecond);
    }
  }
  for (const Tool t : {Tool::Rectangle, Tool::Ellipse}) {
    for (const int w : kWidths) {
      benchmark::RegisterBenchmark(BandName("Ours", t, w).c_str(), Ours, t, w, true)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(BandName("Plain", t, w).c_str(), Plain, t, w, true)->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("Ours/repaint-picture", RepaintPicture)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Memcpy/picture", Memcpy)->Unit(benchmark::kMicrosecond);
}

// Keeps each benchmark's CPU time per iteration (the median when repeated)
// for the ratio table.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> us;
  std::map<std::string, double> repaint;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = r.run_name.str();
      if (!median && us.count(name) && medianSeen_.count(name)) continue;
      if (median) medianSeen_[name] = true;
      us[name] = r.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                 benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (auto c = r.counters.find("repaint_px"); c != r.counters.end()) repaint[name] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::map<std::string, bool> medianSeen_;
};

void PrintRatios(const Collector& c) {
  auto get = [&](const std::string& n) {
    const auto it = c.us.find(n);
    return it == c.us.end() ? -1.0 : it->second;
  };
  std::printf("\n%-36s %12s %12s %9s %s\n", "one mouse move", "ours (us)", "plain (us)", "plain/ours", "");
  for (const Tool t : {Tool::Pen, Tool::Line, Tool::Rectangle, Tool::Ellipse}) {
    for (const int w : kWidths) {
      const double ours = get(MoveName("Ours", t, w)), plain = get(MoveName("Plain", t, w));
      if (ours <= 0 || plain <= 0) continue;
      const bool goal = t == Tool::Pen;
      std::printf("%-36s %12.2f %12.2f %9.1fx %s\n", (std::string(Name(t)) + ", " + std::to_string(w) + " px").c_str(),
                  ours, plain, plain / ours,
                  goal ? (plain / ours >= 5 ? "goal >= 5x: met" : "goal >= 5x: MISSED") : "");
    }
  }
  const double memcpyUs = get("Memcpy/picture"), repaintUs = get("Ours/repaint-picture");
  std::printf("\n%-36s %12s %12s %9s %s\n", "picture-sized rubber band move", "ours (us)", "memcpy (us)", "ours/memcpy",
              "");
  for (const Tool t : {Tool::Rectangle, Tool::Ellipse}) {
    for (const int w : kWidths) {
      const double ours = get(BandName("Ours", t, w));
      if (ours <= 0 || memcpyUs <= 0) continue;
      std::printf("%-36s %12.2f %12.2f %9.2fx %s (plain: %.2f us)\n",
                  (std::string(Name(t)) + ", " + std::to_string(w) + " px").c_str(), ours, memcpyUs, ours / memcpyUs,
                  ours / memcpyUs <= 3 ? "goal <= 3x: met" : "goal <= 3x: MISSED", get(BandName("Plain", t, w)));
    }
  }
  if (repaintUs > 0 && memcpyUs > 0) {
    // What a move costs beyond its paint pass is the restore and the shape.
    std::printf("%-36s %12.2f %12.2f %9.2fx (the move's paint pass alone)\n", "repaint of the picture, no drawing",
                repaintUs, memcpyUs, repaintUs / memcpyUs);
  }
  std::printf("\n%-36s %12s %12s\n", "repainted pixels per freehand move", "ours", "plain");
  for (const int w : kWidths) {
    const auto o = c.repaint.find(MoveName("Ours", Tool::Pen, w)), p = c.repaint.find(MoveName("Plain", Tool::Pen, w));
    if (o == c.repaint.end() || p == c.repaint.end()) continue;
    // A (7, 4) segment's box plus the pen width: (8 + w) x (5 + w) at most.
    std::printf("%-36s %12.0f %12.0f  (box plus pen: %d)\n", (std::to_string(w) + " px").c_str(), o->second, p->second,
                (8 + w) * (5 + w));
  }
}

}  // namespace

int main(int argc, char** argv) {
  stream::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Register();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintRatios(collector);
  benchmark::Shutdown();
  return 0;
}
