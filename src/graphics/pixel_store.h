// The pixels behind a TBitmap, and what the surface knows about them beyond
// their values (internal: canvas.h does not include this header).
//
// The rubber-band step of a drag draws the latest snapshot back and at once a
// new rectangle or ellipse over it. Three records make that step cost about
// the shape rather than the picture:
//
// - Changes. What changed since the latest copy was taken of the pixels, per
//   row (the columns painted span by span) and as boxes (what was noted only
//   as a box). Drawing that copy back then only needs to restore those.
// - The owed restore. Drawing the copy back does not copy at once: this store
//   takes on the copy of the changed columns from the snapshot as a debt. The
//   next drawing operation pays it: a rectangle or an ellipse row by row,
//   leaving out the columns it paints over anyway; any other operation, and
//   any read of the pixels, whole and first. The snapshot makes the store
//   that owes it pay before its own pixels change or it goes.
// - Brush runs. Per row, columns known to hold the brush colour of the latest
//   rectangle or ellipse; the next one leaves the pixels there that hold its
//   own brush colour already. Every write to the pixels trims the runs it
//   touches (a read that pays a debt among them), and every operation other
//   than a rectangle or an ellipse ends them.
//
// None of this can be seen: every read shows the pixels as if every copy had
// been made when it was asked for. The invariants below are checked with
// SKETCHPAD_CHECK.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/check.h"
#include "graphics/color.h"
#include "graphics/geometry.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

class PixelStore {
 public:
  // A width x height raster, every pixel `fill`; a size below 1 on either
  // axis gives 0 x 0.
  PixelStore(int width, int height, Pixel fill);
  // Whatever owes this store a restore pays it first.
  ~PixelStore();
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0; }

  // --- For TBitmap ---

  // The pixels as anyone sees them (a debt is paid first).
  const Pixel* Read() {
    Settle();
    return pixels_.data();
  }
  // For writing by hand: such changes are not recorded, so the snapshot
  // shortcut is off until the next copy is taken of this store.
  Pixel* WriteByHand();
  // Becomes a copy of `source` (size and pixels), the latest one taken of
  // it. Not for copying a store onto itself.
  void CopyFrom(PixelStore& source);

  // --- For the canvas operations ---

  // Before an operation that may paint anywhere: the debt is paid whole, and
  // a store owed a restore from this one takes it.
  void BeforePainting();
  // Before a rectangle or an ellipse, which pays the debt row by row as it
  // paints (through PayRow, or by painting) and may write brush runs.
  void BeforeShape();
  // After every operation that painted: the rest of the debt is paid, and
  // `changed` (the operation's changed area, on the raster) joins the record
  // of changes.
  void AfterPainting(const TRect& changed);

  // TCanvas::Draw's shortcut. When `snapshot` is the latest untouched copy
  // taken of this store, of the same size, drawing it back at (0, 0) needs
  // to restore only what changed since: that becomes this store's debt, and
  // true is returned with the area in `owed` (empty when nothing changed).
  // Otherwise false, and nothing happens.
  bool OweRestoreFrom(PixelStore& snapshot, TRect& owed);

  // Pays the debt whole, if any.
  void Settle() {
    if (nextOwed_ != kNothingOwed) [[unlikely]]
      PayThrough(owedEnd_ - 1);
  }

  // --- For the painter, during an operation ---

  Pixel* Pixels() { return pixels_.data(); }
  bool Owes() const { return nextOwed_ != kNothingOwed; }
  // Row y (on the raster) is about to be written: the debt is paid down to it.
  void Ready(i64 y) {
    SKETCHPAD_CHECK(y >= 0 && y < height_);
    if (y >= nextOwed_) [[unlikely]]
      PayThrough(y);
  }
  // Pays the debt down to row y (on the raster), leaving out on row y itself
  // the columns of n spans, keepAt(0) .. keepAt(n - 1): apart and in column
  // order, any values (beyond the raster, or empty). The caller paints every
  // one of those columns in this operation. Nothing when row y is paid
  // already.
  template <typename KeepAt>
  void PayRow(i64 y, int n, KeepAt keepAt);
  // Columns x0..x1 of row y (on the raster) were written.
  void Wrote(int y, int x0, int x1) {
    changedRows_[std::size_t(y)].Widen(x0, x1);
    if (RunsLive()) Trim(y, x0, x1);
  }
  // The box x0..x1 x y0..y1 (on the raster) was written; recorded as a box.
  void WroteBox(int x0, int y0, int x1, int y1);
  // Row y is paid (the debt no longer reaches it).
  bool IsReady(i64 y) const { return y < nextOwed_; }
  // Paints columns x0..x1 of row y (on the raster, made ready) with the brush
  // of the current shape, through fill(from, to), except pixels the latest
  // brush run left in that colour; the span becomes the row's brush run (one
  // per row: a second call replaces it). Whatever is painted on the row
  // afterwards trims the run, so the brush may be painted before or after
  // the rest of the shape.
  template <typename Fill>
  void PaintBrush(int y, int x0, int x1, Pixel color, Fill fill);

 private:
  static constexpr i64 kNothingOwed = std::numeric_limits<i64>::max();

  // A row's brush run: columns holding the brush colour of the shape whose
  // generation it carries.
  struct BrushRun {
    Span x;
    std::uint64_t generation = 0;
  };

  void PayThrough(i64 y);
  void CopyRow(i64 y, i64 x0, i64 x1);
  // Ends the debt's link once nothing is owed any more.
  void Unlink();
  // Forgets the debt (the pixels are about to be replaced whole).
  void DropDebt();
  // The store owed a restore from this one pays it now.
  void ReleaseDependent();
  void ClearChanges();
  void EndBrushRuns();
  // Some brush run may hold: the latest shape's, or the current shape's.
  bool RunsLive() const { return (runsGeneration_ | shapeGeneration_) != 0; }
  // Columns x0..x1 of row y were written: the row's live brush run keeps the
  // larger part left outside them.
  void Trim(int y, int x0, int x1);
  void CheckInvariants() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;

  // Which copy of which store this is. Every store has a serial number unique
  // in the process; `epoch_` counts the copies taken of this one and the
  // writes by hand, either of which makes the copies taken before it stale.
  std::uint64_t serial_;
  std::uint64_t epoch_ = 0;
  std::uint64_t copyOf_ = 0;       // serial of the store this is an untouched copy of (0: none)
  std::uint64_t copyOfEpoch_ = 0;  // that store's epoch when the copy was taken

  // Changes since the latest copy was taken: within `changed_`, per row
  // (`changedRows_`, one entry per row) and as boxes (`changedBoxes_`).
  TRect changed_;
  std::vector<Span> changedRows_;
  TRect changedBoxes_;

  // The debt: the columns `owedRows_` gives for rows nextOwed_..owedEnd_-1,
  // to copy from `owedFrom_`. `owedTo_`: the store that owes this one.
  PixelStore* owedFrom_ = nullptr;
  PixelStore* owedTo_ = nullptr;
  std::vector<Span> owedRows_;
  i64 nextOwed_ = kNothingOwed;
  i64 owedEnd_ = 0;

  // Brush runs: the entries of `runs_` of generation `runsGeneration_` (0:
  // none) hold `runsColor_`. During a shape, `shapeGeneration_` stamps the
  // runs it writes, both generations are trimmed, and `shapeColor_` is the
  // shape's brush when `shapeRecorded_`.
  std::vector<BrushRun> runs_;
  std::uint64_t runsGeneration_ = 0;
  Pixel runsColor_ = 0;
  std::uint64_t lastGeneration_ = 0;
  std::uint64_t shapeGeneration_ = 0;
  Pixel shapeColor_ = 0;
  bool shapeRecorded_ = false;
};

// Inline: called for every row painted.
template <typename KeepAt>
inline void PixelStore::PayRow(i64 y, int n, KeepAt keepAt) {
  SKETCHPAD_CHECK(y >= 0 && y < height_);
  if (y < nextOwed_) return;
  if (y >= owedEnd_) {
    PayThrough(y);  // rows above it only
    return;
  }
  if (y > nextOwed_) PayThrough(y - 1);
  Span& e = owedRows_[std::size_t(y)];
  if (!e.Empty()) {
    i64 from = e.lo;
    for (int i = 0; i < n; ++i) {
      const Span& keep = keepAt(i);
      if (keep.lo > e.hi) break;
      if (keep.hi < from) continue;  // empty, or left of what is still owed
      CopyRow(y, from, keep.lo - 1);
      from = keep.hi + 1;
    }
    CopyRow(y, from, e.hi);
    e = {};
  }
  nextOwed_ = y + 1;
  if (nextOwed_ >= owedEnd_) Unlink();
}

inline void PixelStore::PayThrough(i64 y) {
  if (y < nextOwed_) return;
  const i64 last = std::min(y, owedEnd_ - 1);
  for (i64 row = nextOwed_; row <= last; ++row) {
    Span& e = owedRows_[std::size_t(row)];
    if (!e.Empty()) CopyRow(row, e.lo, e.hi);
    e = {};
  }
  nextOwed_ = last + 1;
  if (nextOwed_ >= owedEnd_) Unlink();
}

inline void PixelStore::CopyRow(i64 y, i64 x0, i64 x1) {
  if (x0 > x1) return;
  SKETCHPAD_CHECK(x0 >= 0 && x1 < width_);
  const std::size_t off = std::size_t(y) * std::size_t(width_) + std::size_t(x0);
  work::Pixels(std::uint64_t(x1 - x0 + 1));
  std::memcpy(pixels_.data() + off, owedFrom_->pixels_.data() + off, std::size_t(x1 - x0 + 1) * sizeof(Pixel));
  if (RunsLive()) Trim(int(y), int(x0), int(x1));
}

inline void PixelStore::WroteBox(int x0, int y0, int x1, int y1) {
  changedBoxes_ = Union(changedBoxes_, {x0, y0, x1 + 1, y1 + 1});
  if (RunsLive()) {
    for (int y = y0; y <= y1; ++y) Trim(y, x0, x1);
  }
}

inline void PixelStore::Trim(int y, int x0, int x1) {
  BrushRun& run = runs_[std::size_t(y)];
  if (run.generation == 0 || (run.generation != runsGeneration_ && run.generation != shapeGeneration_)) return;
  if (x1 < run.x.lo || x0 > run.x.hi) return;
  if (x0 - run.x.lo >= run.x.hi - x1) {
    run.x.hi = x0 - 1;
  } else {
    run.x.lo = x1 + 1;
  }
}

template <typename Fill>
inline void PixelStore::PaintBrush(int y, int x0, int x1, Pixel color, Fill fill) {
  SKETCHPAD_CHECK(shapeGeneration_ != 0 && y >= 0 && y < height_ && x0 >= 0 && x0 <= x1 && x1 < width_);
  SKETCHPAD_CHECK(y < nextOwed_);
  BrushRun& run = runs_[std::size_t(y)];
  const Span& had = run.x;
  if (runsGeneration_ != 0 && run.generation == runsGeneration_ && runsColor_ == color && !had.Empty() &&
      had.lo <= x1 && had.hi >= x0) {
    if (x0 < had.lo) fill(x0, int(had.lo) - 1);
    if (x1 > had.hi) fill(int(had.hi) + 1, x1);
  } else {
    fill(x0, x1);
  }
  run = {{x0, x1}, shapeGeneration_};
  shapeRecorded_ = true;
  shapeColor_ = color;
  changedRows_[std::size_t(y)].Widen(x0, x1);
}

}  // namespace graphics::raster
