// The pixels behind a TBitmap, and the record that lets the latest copy
// taken of them be drawn back cheaply (internal: canvas.h does not include
// this header).
//
// The rubber-band step of a drag draws the snapshot taken at the press back,
// then a new rectangle or ellipse over it. So that the step costs about the
// shape rather than the picture, a store records what was written on it
// since the latest copy was taken of it: per row, the columns written row by
// row; and one box around everything written as a box (stretches of alike
// rows, a line's pixels, fills and copies). While that copy is untouched the
// two stores differ only within the record, so drawing the copy back copies
// just the record's columns, at once.
//
// The untouched latest copy is told by a link with two ends: `copy_` here
// names the store that holds it, `copyOf_` there names this one. Taking a
// copy makes the link; it is cut when the copy is written on, when either
// store is assigned, written by hand or destroyed, and when a newer copy is
// taken. Writes by hand are not recorded, so a store written by hand is
// never linked again.
//
// Builds with SKETCHPAD_ASSERTIONS (check.h) check the link and the record
// after every change to a store, and that the two stores are equal once the
// copy is drawn back.
#pragma once

#include <vector>

#include "graphics/color.h"
#include "graphics/geometry.h"

namespace graphics::raster {

class PixelStore {
 public:
  // A width x height raster, every pixel `fill`; a size below 1 on either
  // axis gives 0 x 0.
  PixelStore(int width, int height, Pixel fill);
  ~PixelStore();
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0; }

  const Pixel* Pixels() const { return pixels_.data(); }
  // For the painter, which records what it writes (Wrote, WroteBox).
  Pixel* Pixels() { return pixels_.data(); }
  // For writing by hand: this store takes part in no shortcut from now on.
  Pixel* WriteByHand();

  // Becomes a copy of `source` (size and pixels), the latest one taken of
  // it. Not for copying a store onto itself.
  void CopyFrom(PixelStore& source);

  // The store that holds the latest copy taken of this one, while neither
  // has been written since but by this store's recorded writes; else null.
  const PixelStore* LatestCopy() const { return copy_; }
  // Copies back from LatestCopy() (not null) what the record holds, so that
  // the two are equal again with nothing recorded, and returns the area
  // that held (empty when nothing was written). The link stays.
  TRect RestoreFromCopy();

  // --- For the painter, during an operation ---

  // Columns x0..x1 of row y (on the raster) were written.
  void Wrote(int y, int x0, int x1) { rows_[std::size_t(y)].Widen(x0, x1); }
  // The box x0..x1 x y0..y1 (on the raster) was written.
  void WroteBox(int x0, int y0, int x1, int y1) { box_ = Union(box_, {x0, y0, x1 + 1, y1 + 1}); }
  // After every operation that may have written: `changed` bounds what it
  // recorded (empty: nothing). A store written on is no untouched copy.
  void AfterPainting(const TRect& changed);

 private:
  // Cuts the link at both of its ends, on either side of this store.
  void Unlink();
  void ClearRecord();
  void CheckInvariants() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;

  // Written since the latest copy was taken: per row (`rows_`, one entry a
  // row) and as a box (`box_`); `changed_` bounds both.
  std::vector<Span> rows_;
  TRect box_;
  TRect changed_;

  PixelStore* copy_ = nullptr;    // holds this store's untouched latest copy
  PixelStore* copyOf_ = nullptr;  // the store this is the untouched latest copy of
  bool byHand_ = false;           // written by hand once: never linked again
};

}  // namespace graphics::raster
