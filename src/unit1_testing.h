// Test-only access to the drawing state unit1.cpp keeps for the life of the
// process, so that each window test can start from the state the program
// starts in. The program itself never calls these.
#pragma once

#include "graphics/canvas.h"
#include "unit1.h"

struct DrawingStateView {
  bool Drawing;
  int X0;
  int Y0;
  TRezim Rezim;
  const graphics::TBitmap* Bmp;  // null before FormCreate
};

// Drawing false, anchor (0, 0), Rezim reCiara, no Bmp.
void ResetDrawingStateForTests();
DrawingStateView ReadDrawingStateForTests();
