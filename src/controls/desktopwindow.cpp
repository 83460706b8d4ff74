#include "controls/desktopwindow.h"

#include <QWidget>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/ttrackbar.h"

namespace {

// Whether the control has a window of its own on the desktop (colour lists,
// push buttons, sliders) rather than being drawn on its parent's (labels,
// tool buttons, the picture).
bool HasWindowOfItsOwn(const QWidget* control) {
  return qobject_cast<const TColorListBox*>(control) || qobject_cast<const TButton*>(control) ||
         qobject_cast<const TTrackBar*>(control);
}

}  // namespace

void StackControls(QWidget& window) {
  // Raising each windowed control in creation order puts them all on top, in
  // that order; the others keep theirs below.
  const QObjectList children = window.children();
  for (QObject* child : children) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && HasWindowOfItsOwn(w)) w->raise();
  }
}
