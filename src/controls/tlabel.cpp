/*
 * A QLabel that refits its size after polish and font-change events.
 */
#include "controls/tlabel.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(false);  // the window's colour shows through
}

bool TLabel::event(QEvent* e) {
  // QLabel handles the event first, so adjustSize() measures with the new font.
  const bool result = QLabel::event(e);
  if (e->type() == QEvent::Polish || e->type() == QEvent::FontChange) adjustSize();
  return result;
}
