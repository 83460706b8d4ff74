// How the desktop stacks a window's controls, where Qt on its own would do
// otherwise. (How it routes the mouse among them: controls/mouserouter.h.)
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
