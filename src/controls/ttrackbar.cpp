#include "controls/ttrackbar.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Styles disagree on what a click on the groove does: some move the thumb
// to the click at once. The slider always pages towards the click with the
// left button, as its page keys do, and jumps with no button.
class TrackBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    switch (hint) {
      case SH_Slider_AbsoluteSetButtons:
        return Qt::NoButton;
      case SH_Slider_PageSetButtons:
        return Qt::LeftButton;
      default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
  }
};

// A fresh instance of the application's style for the proxy to own (it
// deletes its base); a style the factory cannot make by name leaves the proxy
// to pick the desktop's.
QStyle* ApplicationStyleCopy() {
  const QStyle* app = QApplication::style();
  return app ? QStyleFactory::create(app->name()) : nullptr;
}

}  // namespace

TTrackBar::TTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), style_(std::make_unique<TrackBarStyle>(ApplicationStyleCopy())) {
  setStyle(style_.get());
  setAutoFillBackground(false);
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

// The widget refers to its style until QWidget's own destructor has run;
// hand it back the application's before the proxy goes.
TTrackBar::~TTrackBar() { setStyle(nullptr); }
