#include "checks.h"

#include <QEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cstring>
#include <sstream>

#include "controls/timage.h"
#include "graphics/work_counter.h"

namespace stream {

namespace {

constexpr int kPictureWidth = 608;
constexpr int kPictureHeight = 496;

// Adds up the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
 public:
  PaintRecorder(QRegion& out, QObject* parent) : QObject(parent), out_(out) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) out_ += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  QRegion& out_;
};

QRect ToQRect(const graphics::TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

std::string Describe(const QRect& r) {
  std::ostringstream o;
  o << "[" << r.left() << "," << r.top() << " .. " << r.right() << "," << r.bottom() << "]";
  return o.str();
}

// The parts streamed one after the other.
template <typename... Parts>
std::string Say(const Parts&... parts) {
  std::ostringstream o;
  (o << ... << parts);
  return o.str();
}

std::string Hex(graphics::Pixel p) {
  std::ostringstream o;
  o << std::hex << p;
  return o.str();
}

}  // namespace

Checker::Checker(Driver& driver) : driver_(driver), models_(driver.Form()) {
  driver_.SetObserver([this](const Input& in) { models_.Observe(in); });
  TImage* image = driver_.Form().Image1;
  graphics::TCanvas& canvas = image->Canvas();
  // Seen beside the picture control's own use: every report still reaches it.
  previousOnChange_ = canvas.OnChange;
  canvas.OnChange = [this](const graphics::TRect& r) {
    reported_.push_back(r);
    if (previousOnChange_) previousOnChange_(r);
  };
  image->installEventFilter(new PaintRecorder(painted_, &context_));
  // Connected after the window's own handler, so this runs right after it.
  QObject::connect(image, &TImage::OnMouseMove, &context_,
                   [this](QObject*, TShiftState, int x, int y) { AfterMove(x, y); });
}

Checker::~Checker() {
  driver_.SetObserver(nullptr);
  driver_.Form().Image1->Canvas().OnChange = previousOnChange_;
}

void Checker::Fault(std::string what) { faults_.push_back(std::move(what)); }

void Checker::AfterMove(int x, int y) {
  // What the models predict the move drew with (the models have taken the
  // move in already: they were connected first).
  const DrawingModel& st = models_.Drawing();
  const std::size_t reportedBefore = reportedBeforeMove_;
  reportedBeforeMove_ = reported_.size();
  if (!st.drawing) return;
  TImage& image = *driver_.Form().Image1;
  const graphics::TBitmap& picture = image.Picture();
  const int w = std::max(st.penWidth, 1);
  const int W = picture.Width(), H = picture.Height();
  const graphics::TPoint penBefore = st.penPosBefore;

  if (st.rezim == rePero) {
    const QRect limit(QPoint(std::min(penBefore.X, x) - w / 2, std::min(penBefore.Y, y) - w / 2),
                      QPoint(std::max(penBefore.X, x) + (w - 1) / 2, std::max(penBefore.Y, y) + (w - 1) / 2));
    // What this move reported (an action may move more than once).
    for (std::size_t i = reportedBefore; i < reported_.size(); ++i) {
      if (!limit.contains(ToQRect(reported_[i])))
        Fault(Say("freehand move from (", penBefore.X, ",", penBefore.Y, ") to (", x, ",", y, ") with a ", w,
                  " px pen reported ", Describe(ToQRect(reported_[i])), ", beyond ", Describe(limit)));
    }
    freehandMove_ = true;
    freehandLimit_ = limit;
    return;
  }
  if (st.rezim != reObdlznik && st.rezim != reElipsa) return;
  const bool rectangle = st.rezim == reObdlznik;
  // The base the move restores: the snapshot, or, until a press has taken
  // one, the picture as the move found it (drawing the empty snapshot back
  // then restores nothing).
  const std::size_t size = std::size_t(W) * std::size_t(H);
  const bool snapshot = st.snapshotTaken && st.snapshot.size() == size;
  if (!snapshot && moveBase_.size() != size) return;
  const graphics::Pixel* base = snapshot ? st.snapshot.data() : moveBase_.data();
  const char* shape = rectangle ? "rectangle" : "ellipse";
  auto describeDrag = [&] {
    return Say(shape, " drag from (", st.x0, ",", st.y0, ") to (", x, ",", y, "), ", w, " px pen");
  };
  auto baseName = [&] { return snapshot ? "the snapshot" : "the picture before the move (no snapshot yet)"; };

  // The shape's extent, inclusive; empty when the box is.
  int l = std::min(st.x0, x), r = std::max(st.x0, x) - 1, t = std::min(st.y0, y), b = std::max(st.y0, y) - 1;
  if (l > r || t > b) {
    l = t = 1;
    r = b = 0;
  } else {
    l -= w / 2, t -= w / 2, r += (w - 1) / 2, b += (w - 1) / 2;
  }
  // Outside the extent, the base is back.
  for (int py = 0; py < H && faults_.empty(); ++py) {
    const graphics::Pixel* row = picture.ScanLine(py);
    const graphics::Pixel* want = base + std::size_t(py) * std::size_t(W);
    const bool rowInside = py >= t && py <= b;
    for (int px = 0; px < W; ++px) {
      if (rowInside && px >= l && px <= r) {
        px = std::max(px, r);
        continue;
      }
      if (row[px] != want[px]) {
        Fault(Say(describeDrag(), ": pixel (", px, ",", py, ") outside the shape's extent is ", Hex(row[px]), ", ",
                  baseName(), " has ", Hex(want[px])));
        break;
      }
    }
  }
  // The whole picture is the base with the shape drawn once on it, on a
  // fresh bitmap that shares no history with the picture or the snapshot:
  // whatever the picture's canvas skips or defers, what it shows must be
  // this.
  if (faults_.empty()) {
    if (!oracle_ || oracle_->Width() != W || oracle_->Height() != H)
      oracle_ = std::make_unique<graphics::TBitmap>(W, H);
    std::memcpy(oracle_->MutableBits(), base, size * sizeof(graphics::Pixel));
    graphics::TCanvas plain(*oracle_);
    plain.Pen = {st.penColor, st.penWidth};
    plain.Brush = {st.brushColor};
    plain.SystemColors = image.Canvas().SystemColors;
    rectangle ? plain.Rectangle(st.x0, st.y0, x, y) : plain.Ellipse(st.x0, st.y0, x, y);
    for (int py = 0; py < H; ++py) {
      const graphics::Pixel* row = picture.ScanLine(py);
      const graphics::Pixel* want = oracle_->ScanLine(py);
      if (std::memcmp(row, want, std::size_t(W) * sizeof(graphics::Pixel)) == 0) continue;
      int px = 0;
      while (row[px] == want[px]) ++px;
      Fault(Say(describeDrag(), ": pixel (", px, ",", py, ") is ", Hex(row[px]), ", ", baseName(),
                " with the shape drawn once on it has ", Hex(want[px])));
      break;
    }
  }
  if (!snapshot) moveBase_.assign(picture.Bits(), picture.Bits() + size);
}

std::vector<std::string> Checker::Step(const Action& a) {
  faults_.clear();
  if (driver_.Closed()) {
    driver_.Perform(a);
    return faults_;
  }
  TForm1& form = driver_.Form();
  const graphics::TBitmap& picture = form.Image1->Picture();
  const int W = picture.Width(), H = picture.Height();
  before_.assign(picture.Bits(), picture.Bits() + std::size_t(W) * std::size_t(H));
  moveBase_ = before_;
  reported_.clear();
  reportedBeforeMove_ = 0;
  painted_ = QRegion();
  freehandMove_ = false;
  graphics::work::ResetLargest();

  driver_.Perform(a);

  if (picture.Width() != kPictureWidth || picture.Height() != kPictureHeight) {
    Fault(Say("the picture is ", picture.Width(), " x ", picture.Height()));
    return faults_;
  }
  // Only reported pixels change.
  auto reported = [&](int x, int y) {
    return std::any_of(reported_.begin(), reported_.end(), [&](const graphics::TRect& r) {
      return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    });
  };
  int unreported = 0;
  std::string first;
  for (int y = 0; y < H; ++y) {
    const graphics::Pixel* now = picture.ScanLine(y);
    const graphics::Pixel* was = before_.data() + std::size_t(y) * std::size_t(W);
    if (std::memcmp(now, was, std::size_t(W) * sizeof(graphics::Pixel)) == 0) continue;
    for (int x = 0; x < W; ++x) {
      if (now[x] == was[x] || reported(x, y)) continue;
      if (unreported++ == 0) first = Say("(", x, ",", y, ") ", Hex(was[x]), " -> ", Hex(now[x]));
    }
  }
  if (unreported > 0) Fault(Say(unreported, " pixels changed outside the reported areas, first ", first));

  // What is reported is repainted, where the picture can be seen.
  if (form.isVisible()) {
    QRegion wanted;
    for (const graphics::TRect& r : reported_) wanted += ToQRect(r);
    const QRegion missing = (wanted & form.Image1->visibleRegion()) - painted_;
    if (!missing.isEmpty()) Fault(Say("reported but not repainted: ", Describe(missing.boundingRect())));
  }
  if (freehandMove_ && (a.kind == Kind::Move || a.kind == Kind::MoveBy) && !(painted_ - freehandLimit_).isEmpty())
    Fault(Say("a freehand move repainted ", Describe(painted_.boundingRect()), ", beyond ", Describe(freehandLimit_)));

  for (std::string& f : models_.Check()) Fault(std::move(f));

  if constexpr (graphics::work::kCounting) {
    const graphics::work::Tally most = graphics::work::Largest();
    maxPixels_ = std::max(maxPixels_, most.pixels);
    maxSteps_ = std::max(maxSteps_, most.steps);
    const std::uint64_t bound = kWorkFactor * std::uint64_t(W) * std::uint64_t(H);
    if (most.pixels > bound) Fault(Say("an operation wrote ", most.pixels, " pixels"));
    if (most.steps > bound) Fault(Say("an operation took ", most.steps, " steps"));
  }
  return faults_;
}

std::string Checker::Run(const Stream& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::vector<std::string> faults = Step(s[i]);
    if (!faults.empty()) return Say("action ", i + 1, " (", ToText(s[i]), "): ", faults.front());
  }
  return "";
}

}  // namespace stream
