/*
 * Finds where parts of Qt controls lie, from a list's item rectangles or from what a widget's
 * style answers for a filled-in option. List results are clipped to the viewport, and RowPoint
 * alone may change its widget, by scrolling it. Sliders and scroll bars share one base option, to
 * which each adds its own direction rules.
 */
#include "control_parts.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

QRect ShownPartOfRow(const QListWidget& list, int row) {
  return list.visualItemRect(list.item(row)) & list.viewport()->rect();
}

QRect StripBelowTheLastRow(const QListWidget& list) {
  const QRect viewport = list.viewport()->rect();
  const QRect last = list.visualItemRect(list.item(list.count() - 1));
  // bottom() is the row's last pixel line, hence the + 1: a last row over y 80 to 99 starts the
  // strip at 100.
  return viewport & QRect(QPoint(viewport.left(), last.bottom() + 1), viewport.bottomRight());
}

QPoint RowPoint(QListWidget& list, int row) {
  if (ShownPartOfRow(list, row).isEmpty()) list.scrollToItem(list.item(row));
  // Measured again, since scrolling moves the row.
  return ShownPartOfRow(list, row).center();
}

QRect PushButtonBevel(const QPushButton& button) {
  QStyleOptionButton o;
  o.initFrom(&button);
  o.text = button.text();
  return button.style()->subElementRect(QStyle::SE_PushButtonBevel, &o, &button);
}

namespace {

// What sliders and scroll bars put in their option alike.
QStyleOptionSlider RangeOption(const QAbstractSlider& s, int value) {
  QStyleOptionSlider o;
  o.initFrom(&s);
  o.subControls = QStyle::SC_All;
  o.activeSubControls = QStyle::SC_None;
  o.orientation = s.orientation();
  o.minimum = s.minimum();
  o.maximum = s.maximum();
  // Both are set, so the style lays the handle out at `value` while the widget itself stays where
  // it is.
  o.sliderPosition = o.sliderValue = value;
  o.singleStep = s.singleStep();
  o.pageStep = s.pageStep();
  if (s.orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  return o;
}

}  // namespace

QStyleOptionSlider SliderOption(const QSlider& slider, int value) {
  QStyleOptionSlider o = RangeOption(slider, value);
  o.tickPosition = slider.tickPosition();
  o.tickInterval = slider.tickInterval();
  // A slider flips itself for right-to-left and tells the style so.
  o.upsideDown = slider.orientation() == Qt::Horizontal
                     ? slider.invertedAppearance() != (o.direction == Qt::RightToLeft)
                     : !slider.invertedAppearance();
  // Only after upsideDown has read the direction: a right-to-left, uninverted horizontal slider
  // gets upsideDown true, and a style still told right-to-left could mirror it again.
  o.direction = Qt::LeftToRight;
  return o;
}

QStyleOptionSlider ScrollBarOption(const QScrollBar& bar, int value) {
  QStyleOptionSlider o = RangeOption(bar, value);
  o.upsideDown = bar.invertedAppearance();
  return o;
}

QRect ScrollBarPart(const QScrollBar& bar, int value, QStyle::SubControl part) {
  const QStyleOptionSlider o = ScrollBarOption(bar, value);
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar);
}
