// The real window, driven the way a user drives it: clicks on its controls,
// keys on its sliders, and mouse input on the picture through Qt's
// window-system entry. Each Pad starts from the program's initial state.
#pragma once

#include <QPoint>
#include <functional>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "mouse_driver.h"
#include "unit1.h"

class TButton;
class TSpeedButton;
class TTrackBar;

class Pad {
 public:
  Pad();
  ~Pad();

  TForm1& Form() { return *form_; }
  graphics::TCanvas& Canvas();
  const graphics::TBitmap& Picture();

  // A left click on the entry of colour `c` in the pen / fill colour list.
  void PickPen(graphics::TColor c);
  void PickFill(graphics::TColor c);
  // A left click on a tool button or push button.
  void Click(TSpeedButton* b);
  void Click(TButton* b);
  // Arrow keys on the slider until it stands at `position`.
  void Slide(TTrackBar* bar, int position);

  // Mouse on the picture, in picture coordinates.
  MouseDriver& Mouse() { return mouse_; }
  // Moves to the first point, presses `b`, moves through the rest and
  // releases where it ends.
  void Drag(std::initializer_list<QPoint> path, Qt::MouseButton b = Qt::LeftButton);

 private:
  std::unique_ptr<TForm1> form_;
  MouseDriver mouse_;
};

// A 608 x 496 black picture with `draw` done on it: what the window's
// picture should show.
std::unique_ptr<graphics::TBitmap> Expected(const std::function<void(graphics::TCanvas&)>& draw);

::testing::AssertionResult SamePicture(const graphics::TBitmap& actual, const graphics::TBitmap& expected);
bool ShowsAnything(const graphics::TBitmap& b);  // any pixel not black
