// What must hold after every action of any stream, checked on a Driver's
// window while the stream runs:
//
// - Only reported pixels change: every pixel of the picture that an action
//   changed lies in an area the canvas reported through its OnChange.
// - What is reported is repainted: the reported areas, where the picture is
//   visible, lie in the picture control's paint events of that action.
// - Rubber band: right after each move the window handles during a
//   rectangle or ellipse drag, the whole picture equals the snapshot (the
//   picture as the models saw it at the press; the picture as it was before
//   the move while no press has taken one) with the shape drawn once on it
//   from the models' anchor with the models' pen and brush, on a fresh bitmap
//   by the canvas's plain path; and, said apart for a clearer message, every
//   pixel outside the shape's extent (its box grown by the pen's reach)
//   equals that base.
// - Freehand: after each move handled during a freehand drag, the area that
//   move reported, and the area the action repainted, lie within the
//   segment's bounding box (from the models' pen position) grown by the pen's
//   reach (w/2 toward -x/-y, (w-1)/2 toward +x/+y: the box plus at most the
//   pen width).
// - The picture stays 608 x 496.
// - Bounded work (builds with SKETCHPAD_COUNT_WORK): no drawing operation
//   writes more than kWorkFactor times the picture's pixels, nor takes more
//   than that many steps, whatever the coordinates.
// - The controls and the drawing state agree with their models (models.h),
//   and the picture reports exactly the events the models predict from the
//   input, in order, at the positions they predict.
#pragma once

#include <QObject>
#include <QRegion>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "graphics/canvas.h"
#include "models.h"

namespace stream {

inline constexpr std::uint64_t kWorkFactor = 4;

class Checker {
 public:
  // Watches `driver`'s window from now on; `driver` must outlive it.
  explicit Checker(Driver& driver);
  ~Checker();
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Performs `a` through the driver and returns the faults found (empty
  // when every check held).
  std::vector<std::string> Step(const Action& a);

  // Runs `s` and returns the first fault as "action N (text): fault", or an
  // empty string.
  std::string Run(const Stream& s);

  // The largest work of one operation seen so far (zeros where the counter
  // is not compiled in).
  std::uint64_t MaxPixels() const { return maxPixels_; }
  std::uint64_t MaxSteps() const { return maxSteps_; }

 private:
  void AfterMove(int x, int y);
  void Fault(std::string what);

  Driver& driver_;
  Models models_;
  std::function<void(const graphics::TRect&)> previousOnChange_;
  QObject context_;  // owns the connections and the paint filter
  std::vector<graphics::Pixel> before_;
  std::vector<graphics::Pixel> moveBase_;      // the picture as the next move finds it
  std::unique_ptr<graphics::TBitmap> oracle_;  // the rubber band's plain drawing, kept between moves
  std::vector<graphics::TRect> reported_;
  std::size_t reportedBeforeMove_ = 0;  // reported_'s size when the latest move came
  QRegion painted_;
  bool freehandMove_ = false;
  QRect freehandLimit_;
  std::vector<std::string> faults_;
  std::uint64_t maxPixels_ = 0, maxSteps_ = 0;
};

}  // namespace stream
