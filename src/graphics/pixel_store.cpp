#include "graphics/pixel_store.h"

#include <cstring>

#include "graphics/check.h"
#include "graphics/work_counter.h"

namespace graphics::raster {

PixelStore::PixelStore(int width, int height, Pixel fill) {
  if (width > 0 && height > 0) width_ = width, height_ = height;
  pixels_.assign(std::size_t(width_) * std::size_t(height_), fill);
  rows_.resize(std::size_t(height_));
}

PixelStore::~PixelStore() { Unlink(); }

Pixel* PixelStore::WriteByHand() {
  Unlink();
  byHand_ = true;
  CheckInvariants();
  return pixels_.data();
}

void PixelStore::CopyFrom(PixelStore& source) {
  SKETCHPAD_CHECK(&source != this);
  Unlink();
  if (source.copy_ != nullptr) source.copy_->copyOf_ = nullptr;  // no longer the latest copy
  source.copy_ = nullptr;
  const std::size_t n = source.pixels_.size();
  work::Pixels(n);
  pixels_.resize(n);  // same size: the storage is reused
  if (n != 0) std::memcpy(pixels_.data(), source.pixels_.data(), n * sizeof(Pixel));
  ClearRecord();
  width_ = source.width_;
  height_ = source.height_;
  rows_.resize(std::size_t(height_));  // every entry empty
  source.ClearRecord();
  if (!byHand_ && !source.byHand_) {
    source.copy_ = this;
    copyOf_ = &source;
  }
  CheckInvariants();
  source.CheckInvariants();
}

TRect PixelStore::RestoreFromCopy() {
  SKETCHPAD_CHECK(copy_ != nullptr);
  const Pixel* from = copy_->pixels_.data();
  for (int y = changed_.Top; y < changed_.Bottom; ++y) {
    Span& row = rows_[std::size_t(y)];
    if (y >= box_.Top && y < box_.Bottom) row.Widen(box_.Left, box_.Right - 1);
    if (row.Empty()) continue;
    const std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(row.lo);
    const std::size_t n = std::size_t(row.hi - row.lo + 1);
    work::Steps();
    work::Pixels(n);
    std::memcpy(pixels_.data() + at, from + at, n * sizeof(Pixel));
    row = {};
  }
  const TRect restored = changed_;
  changed_ = box_ = {};
  // The two stores differed only within the record: now they are equal.
  SKETCHPAD_CHECK(std::memcmp(pixels_.data(), from, pixels_.size() * sizeof(Pixel)) == 0);
  CheckInvariants();
  return restored;
}

void PixelStore::AfterPainting(const TRect& changed) {
  if (!changed.IsEmpty()) {
    changed_ = Union(changed_, changed);
    if (copyOf_ != nullptr) copyOf_->copy_ = nullptr;
    copyOf_ = nullptr;
  }
  CheckInvariants();
}

void PixelStore::Unlink() {
  if (copy_ != nullptr) copy_->copyOf_ = nullptr;
  if (copyOf_ != nullptr) copyOf_->copy_ = nullptr;
  copy_ = copyOf_ = nullptr;
}

void PixelStore::ClearRecord() {
  for (int y = changed_.Top; y < changed_.Bottom; ++y) rows_[std::size_t(y)] = {};
  changed_ = box_ = {};
}

void PixelStore::CheckInvariants() const {
#if defined(SKETCHPAD_ASSERTIONS)
  // The link's two ends name each other and join stores of one size; a
  // store written by hand has neither end.
  SKETCHPAD_CHECK(copy_ == nullptr || (copy_->copyOf_ == this && copy_->width_ == width_ && copy_->height_ == height_));
  SKETCHPAD_CHECK(copyOf_ == nullptr || copyOf_->copy_ == this);
  SKETCHPAD_CHECK(!byHand_ || (copy_ == nullptr && copyOf_ == nullptr));
  // The record lies on the raster, and `changed_` is exactly its bound (so
  // the rows outside it are empty, which ClearRecord relies on).
  SKETCHPAD_CHECK(rows_.size() == std::size_t(height_));
  SKETCHPAD_CHECK(box_.IsEmpty() ||
                  (box_.Left >= 0 && box_.Top >= 0 && box_.Right <= width_ && box_.Bottom <= height_));
  TRect bound = box_;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Span& row = rows_[y];
    if (row.Empty()) continue;
    SKETCHPAD_CHECK(row.lo >= 0 && row.hi < width_);
    bound = Union(bound, {int(row.lo), int(y), int(row.hi) + 1, int(y) + 1});
  }
  SKETCHPAD_CHECK(bound == changed_);
#endif
}

}  // namespace graphics::raster
