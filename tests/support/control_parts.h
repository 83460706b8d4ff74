// Where the parts of the window's controls stand (a list's rows, a scroll
// bar's or a slider's parts, a push button's bevel), for tests that press them as a hand would:
// where they are, also when a row only partly shows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QStyle>
#include <QStyleOptionSlider>

class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;

// The part of `row` the list shows, in its viewport's coordinates; empty
// when none of it shows.
QRect ShownPartOfRow(const QListWidget& list, int row);

// The strip of the list's viewport below its last row, in the viewport's
// coordinates: empty unless the list is scrolled far enough down to show it.
QRect StripBelowTheLastRow(const QListWidget& list);

// The centre of the part of `row` the list shows. Only when none of it shows
// is the list first scrolled (by the program) to bring the row into view.
QPoint RowPoint(QListWidget& list, int row);

// Where a push button takes a press, in its own coordinates: its bevel as
// the style lays it out.
QRect PushButtonBevel(const QPushButton& button);

// The style option a slider, or a scroll bar, hit-tests and measures itself
// with, as it would make it standing at `value`.
QStyleOptionSlider SliderOption(const QSlider& slider, int value);
QStyleOptionSlider ScrollBarOption(const QScrollBar& bar, int value);
// Where `part` of the scroll bar lies, in its own coordinates, with its
// handle at `value`.
QRect ScrollBarPart(const QScrollBar& bar, int value, QStyle::SubControl part);
