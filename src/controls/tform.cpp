/*
 * Constructs the window widget and turns on the controls' accessibility.
 */
#include "controls/tform.h"

#include "controls/accessibility.h"

// With a null parent, Qt makes this a top-level window.
TForm::TForm(QWidget* parent) : QWidget(parent) { UseControlsAccessibility(); }
