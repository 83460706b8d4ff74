#include "controls/ttrackbar.h"

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  setSingleStep(1);
  setPageStep(2);
  setTracking(true);
  // Every user move goes through triggerAction(), which announces the
  // position it is about to set and then sets it; a program's setValue()
  // announces nothing. A value change equal to the announced position is
  // therefore the user's. An action that changes nothing leaves the
  // announcement standing, but the next change (the program's) must then
  // differ from the current value, which the announcement equals.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
    userAction_ = true;
    userValue_ = sliderPosition();
  });
  connect(this, &QAbstractSlider::valueChanged, this, [this](int v) {
    const bool user = userAction_ && v == userValue_;
    userAction_ = false;
    if (user) emit OnChange(this);
  });
}
