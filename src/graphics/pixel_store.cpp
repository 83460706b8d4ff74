#include "graphics/pixel_store.h"

#include <atomic>
#include <cstring>

#include "graphics/work_counter.h"

namespace graphics::raster {

namespace {
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

PixelStore::PixelStore(int width, int height, Pixel fill) : serial_(NextSerial()) {
  if (width > 0 && height > 0) width_ = width, height_ = height;
  pixels_.assign(std::size_t(width_) * std::size_t(height_), fill);
  changedRows_.resize(std::size_t(height_));
  runs_.resize(std::size_t(height_));
}

PixelStore::~PixelStore() {
  ReleaseDependent();
  DropDebt();
}

Pixel* PixelStore::WriteByHand() {
  Settle();
  ReleaseDependent();
  // Writes by hand are not recorded, so every copy taken so far is stale.
  ++epoch_;
  copyOf_ = 0;
  EndBrushRuns();
  return pixels_.data();
}

void PixelStore::CopyFrom(PixelStore& source) {
  SKETCHPAD_CHECK(&source != this);
  source.Settle();  // its pixels are read
  ReleaseDependent();
  DropDebt();  // every pixel is replaced
  EndBrushRuns();
  const std::size_t n = source.pixels_.size();
  work::Pixels(n);
  if (pixels_.size() != n) pixels_.resize(n);  // same size: the storage is reused
  if (n != 0) std::memcpy(pixels_.data(), source.pixels_.data(), n * sizeof(Pixel));
  // Every earlier copy of this store is now stale.
  ++epoch_;
  ClearChanges();
  width_ = source.width_;
  height_ = source.height_;
  changedRows_.resize(std::size_t(height_));  // every entry empty
  runs_.resize(std::size_t(height_));
  // The source has a fresh copy: its changes are counted from now on.
  ++source.epoch_;
  source.ClearChanges();
  copyOf_ = source.serial_;
  copyOfEpoch_ = source.epoch_;
  CheckInvariants();
  source.CheckInvariants();
}

void PixelStore::BeforePainting() {
  Settle();
  ReleaseDependent();
  EndBrushRuns();
}

void PixelStore::BeforeShape() {
  SKETCHPAD_CHECK(shapeGeneration_ == 0);
  ReleaseDependent();
  shapeGeneration_ = ++lastGeneration_;
  shapeRecorded_ = false;
}

void PixelStore::AfterPainting(const TRect& changed) {
  Settle();
  if (shapeGeneration_ != 0) {
    // The shape's runs hold from now on (none when it painted no brush);
    // the latest shape's are gone.
    runsGeneration_ = shapeRecorded_ ? shapeGeneration_ : 0;
    runsColor_ = shapeColor_;
    shapeGeneration_ = 0;
  }
  if (!changed.IsEmpty()) {
    changed_ = Union(changed_, changed);
    copyOf_ = 0;  // no longer an untouched copy of anything
  }
  CheckInvariants();
}

bool PixelStore::OweRestoreFrom(PixelStore& snapshot, TRect& owed) {
  if (snapshot.copyOf_ != serial_ || snapshot.copyOfEpoch_ != epoch_ || snapshot.width_ != width_ ||
      snapshot.height_ != height_) {
    return false;
  }
  // The latest untouched copy: outside the area changed since it was taken
  // the two are equal, so only that area is owed.
  owed = changed_;
  copyOf_ = 0;
  if (owed.IsEmpty()) return true;
  ReleaseDependent();
  // Every change since the copy was made by an operation that paid its debt
  // first, so this store owes nothing; and only this store could owe a
  // restore from its own latest copy.
  SKETCHPAD_CHECK(owedFrom_ == nullptr && snapshot.owedTo_ == nullptr);
  // What is owed: the changes recorded per row, with the boxes spread over
  // their rows. They become the debt; the store is equal to the copy again,
  // with nothing changed since.
  for (int row = changedBoxes_.Top; row < changedBoxes_.Bottom; ++row) {
    changedRows_[std::size_t(row)].Widen(changedBoxes_.Left, changedBoxes_.Right - 1);
  }
  if (owedRows_.size() != changedRows_.size()) owedRows_.assign(changedRows_.size(), {});
  std::swap(owedRows_, changedRows_);  // owedRows_ was empty in every row
  owedFrom_ = &snapshot;
  snapshot.owedTo_ = this;
  nextOwed_ = owed.Top;
  owedEnd_ = owed.Bottom;
  changed_ = {};
  changedBoxes_ = {};
  CheckInvariants();
  return true;
}

void PixelStore::Unlink() {
  owedFrom_->owedTo_ = nullptr;
  owedFrom_ = nullptr;
  nextOwed_ = kNothingOwed;
  owedEnd_ = 0;
}

void PixelStore::DropDebt() {
  if (owedFrom_ == nullptr) return;
  for (i64 y = nextOwed_; y < owedEnd_; ++y) owedRows_[std::size_t(y)] = {};
  Unlink();
}

void PixelStore::ReleaseDependent() {
  if (owedTo_ != nullptr) [[unlikely]]
    owedTo_->Settle();
}

void PixelStore::ClearChanges() {
  for (int y = changed_.Top; y < changed_.Bottom; ++y) changedRows_[std::size_t(y)] = {};
  changed_ = {};
  changedBoxes_ = {};
}

void PixelStore::EndBrushRuns() {
  SKETCHPAD_CHECK(shapeGeneration_ == 0);
  runsGeneration_ = 0;
}

void PixelStore::CheckInvariants() const {
#if defined(SKETCHPAD_ASSERTIONS)
  // The two ends of a debt name each other; a store that owes is owed
  // nothing, and is no untouched copy of anything (so nothing can come to
  // owe it).
  SKETCHPAD_CHECK(owedFrom_ == nullptr || owedFrom_->owedTo_ == this);
  SKETCHPAD_CHECK(owedTo_ == nullptr || owedTo_->owedFrom_ == this);
  SKETCHPAD_CHECK(owedFrom_ == nullptr || owedTo_ == nullptr);
  SKETCHPAD_CHECK(owedFrom_ == nullptr || copyOf_ == 0);
  // A debt is owed from a store of this size, on rows of the raster; every
  // row outside it owes nothing.
  SKETCHPAD_CHECK((owedFrom_ != nullptr) == (nextOwed_ != kNothingOwed));
  if (owedFrom_ != nullptr) {
    SKETCHPAD_CHECK(owedFrom_->width_ == width_ && owedFrom_->height_ == height_);
    SKETCHPAD_CHECK(nextOwed_ >= 0 && nextOwed_ < owedEnd_ && owedEnd_ <= height_);
  }
  for (std::size_t y = 0; y < owedRows_.size(); ++y) {
    const Span& e = owedRows_[y];
    if (e.Empty()) continue;
    SKETCHPAD_CHECK(owedFrom_ != nullptr && i64(y) >= nextOwed_ && i64(y) < owedEnd_);
    SKETCHPAD_CHECK(e.lo >= 0 && e.hi < width_);
  }
  // Every change recorded lies within the changed area.
  SKETCHPAD_CHECK(changedRows_.size() == std::size_t(height_) && runs_.size() == std::size_t(height_));
  for (std::size_t y = 0; y < changedRows_.size(); ++y) {
    const Span& e = changedRows_[y];
    if (e.Empty()) continue;
    SKETCHPAD_CHECK(i64(y) >= changed_.Top && i64(y) < changed_.Bottom);
    SKETCHPAD_CHECK(e.lo >= changed_.Left && e.hi < changed_.Right);
  }
  SKETCHPAD_CHECK(changedBoxes_.IsEmpty() || Union(changed_, changedBoxes_) == changed_);
  // Every live brush run holds its colour.
  if (runsGeneration_ != 0) {
    for (std::size_t y = 0; y < runs_.size(); ++y) {
      const BrushRun& run = runs_[y];
      if (run.generation != runsGeneration_) continue;
      for (i64 x = std::max<i64>(run.x.lo, 0); x <= run.x.hi; ++x) {
        SKETCHPAD_CHECK(pixels_[y * std::size_t(width_) + std::size_t(x)] == runsColor_);
      }
    }
  }
#endif
}

}  // namespace graphics::raster
