/*
 * Measures rows and scroll bar parts by asking the widgets' own item layout and style, so a press
 * aimed at the result lands where the widget itself sees that row or part.
 */
#include "list_row.h"

#include <QListWidget>
#include <QScrollBar>

QRect ShownPartOfRow(const QListWidget& list, int row) {
  return list.visualItemRect(list.item(row)) & list.viewport()->rect();
}

QPoint RowPoint(QListWidget& list, int row) {
  // Scrolling moves the row's rectangle, so the line below measures it anew.
  if (ShownPartOfRow(list, row).isEmpty()) list.scrollToItem(list.item(row));
  return ShownPartOfRow(list, row).center();
}

QStyleOptionSlider ScrollBarOption(const QScrollBar& bar, int value) {
  QStyleOptionSlider o;
  o.initFrom(&bar);
  o.subControls = QStyle::SC_All;
  o.activeSubControls = QStyle::SC_None;
  o.orientation = bar.orientation();
  o.minimum = bar.minimum();
  o.maximum = bar.maximum();
  // The handle stands at the caller's value, so a position can be worked out without moving the
  // bar.
  o.sliderPosition = o.sliderValue = value;
  o.singleStep = bar.singleStep();
  o.pageStep = bar.pageStep();
  o.upsideDown = bar.invertedAppearance();
  if (bar.orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  return o;
}

QRect ScrollBarPart(const QScrollBar& bar, int value, QStyle::SubControl part) {
  const QStyleOptionSlider o = ScrollBarOption(bar, value);
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar);
}
