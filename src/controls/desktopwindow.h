// How the desktop stacks a window's controls and routes the mouse among them,
// where Qt on its own would do otherwise.
#pragma once

class QWidget;

// Stacks the window's controls as the desktop does: every control with a
// window of its own lies above every control without one, whatever their
// creation order; within each kind a later control lies above an earlier
// one. So a list paints over the part of a label that overlaps it and takes
// every click inside its rectangle, and a label created after a tool button
// covers the strip of it they share. Call once the controls are made.
// (Stacking is the order of the window's children: it changes.)
void StackControls(QWidget& window);

// Routes the mouse among the window's controls as the desktop does, from the
// moment the window is first shown:
// - a left press captures the mouse for the control it lands on (the
//   topmost at the pointer, or the window itself): until the left release,
//   every move, press and release of any button goes to that control, and
//   so does the left release, wherever they happen;
// - a press of any other button captures nothing: while no left capture
//   holds, every press, move and release goes to the control under the
//   pointer, whichever buttons are held;
// - the release of a button whose press did not come to the window, and a
//   drag with only such buttons held, go nowhere.
// Qt on its own sends everything to the control under the first press for
// as long as any button is held, so a right button held on the window's
// background would keep the picture from ever seeing a press.
void RouteMouse(QWidget& window);
