#include "controls/ttrackbar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

#include "controls/accessibility.h"
#include "controls/mouserouter.h"
#include "controls/pinnedstyle.h"

namespace {

// Styles disagree on what a press on the groove does: some move the thumb
// to the pointer at once, some page and then jump to the pointer when the
// thumb comes near it. The slider pages itself (mousePressEvent) and leaves
// Qt's slider only the thumb, which Qt takes with its "page" button.
std::unique_ptr<QStyle> TrackBarStyle() {
  return std::make_unique<PinnedStyle>(std::initializer_list<std::pair<QStyle::StyleHint, int>>{
      {QStyle::SH_Slider_AbsoluteSetButtons, Qt::NoButton},
      {QStyle::SH_Slider_PageSetButtons, Qt::LeftButton},
      {QStyle::SH_Slider_StopMouseOverSlider, 0},
  });
}

}  // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent), style_(TrackBarStyle()) {
  UseControlsAccessibility();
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
  connect(&repeat_, &QTimer::timeout, this, [this] {
    repeat_.setInterval(nextDelayMs_);
    PageStep();
  });
  // Taking the thumb ends any paging.
  connect(this, &QAbstractSlider::sliderPressed, this, &TTrackBar::StopPaging);
}

// The widget refers to its style until QWidget's own destructor has run;
// hand it back the application's before the proxy goes.
TTrackBar::~TTrackBar() { setStyle(nullptr); }

void TTrackBar::SetRepeatDelays(int firstMs, int nextMs) {
  firstDelayMs_ = std::max(firstMs, 0);
  nextDelayMs_ = std::max(nextMs, 0);
}

int TTrackBar::ThumbCentre(int value) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition = option.sliderValue = value;
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center().x();
}

void TTrackBar::PageStep() {
  if (pagingDirection_ == 0) return;
  const int at = sliderPosition();
  const int next = std::clamp(at + pagingDirection_ * pageStep(), minimum(), maximum());
  if (next == at) return;
  const int centre = ThumbCentre(next);
  const bool passed = pagingDirection_ > 0 ? centre > pointerX_ : centre < pointerX_;
  if (passed) return;  // held on: steps resume if the pointer moves on
  triggerAction(pagingDirection_ > 0 ? SliderPageStepAdd : SliderPageStepSub);
}

void TTrackBar::StopPaging() {
  repeat_.stop();
  pagingDirection_ = 0;
}

void TTrackBar::EndLeftPress() {
  StopPaging();
  // Qt's slider lets go of its thumb only at a release with no button held.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QSlider::mouseReleaseEvent(&up);
}

void TTrackBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QSlider::mousePressEvent(e);
    return;
  }
  StopPaging();
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QPoint p = e->position().toPoint();
  if (style()->hitTestComplexControl(QStyle::CC_Slider, &option, p, this) != QStyle::SC_SliderGroove) {
    QSlider::mousePressEvent(e);  // the thumb: dragged
    return;
  }
  e->accept();
  const QRect thumb = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  pagingDirection_ = p.x() > thumb.center().x() ? 1 : p.x() < thumb.center().x() ? -1 : 0;
  pointerX_ = p.x();
  PageStep();
  if (pagingDirection_ != 0) repeat_.start(firstDelayMs_);
}

void TTrackBar::mouseMoveEvent(QMouseEvent* e) {
  if (pagingDirection_ != 0) {
    e->accept();
    pointerX_ = e->position().toPoint().x();
    return;
  }
  QSlider::mouseMoveEvent(e);
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QSlider::mouseReleaseEvent(e);
    return;
  }
  // The left press ends here, whatever other buttons are still held.
  e->accept();
  EndLeftPress();
}

void TTrackBar::UserMoveTo(int position) {
  StopPaging();
  // A move of the position: Qt's slider triggers it as the user's action.
  setSliderPosition(position);
}

void TTrackBar::keyPressEvent(QKeyEvent* e) {
  StopPaging();
  QSlider::keyPressEvent(e);
}

void TTrackBar::wheelEvent(QWheelEvent* e) {
  StopPaging();
  QSlider::wheelEvent(e);
}

void TTrackBar::paintEvent(QPaintEvent* e) {
  // A style may draw a state it meets for the first time otherwise than it
  // draws it later from its caches: Qt 6.4's Fusion, making a groove's
  // pixmap, draws the ticks after it in that pixmap's outline colour, so a
  // slider's ticks changed colour with the states it had been drawn in
  // before. Drawn once aside first, every paint is the later kind. (The
  // style keys its caches by the device's pixel ratio, so the aside image
  // has the widget's.)
  QStyleOptionSlider option;
  initStyleOption(&option);
  // What QSlider draws.
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
  const qreal ratio = devicePixelRatioF();
  QImage aside((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  aside.setDevicePixelRatio(ratio);
  aside.fill(Qt::transparent);
  QPainter painter(&aside);
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
  painter.end();
  QSlider::paintEvent(e);
}

bool TTrackBar::event(QEvent* e) {
  if (e->type() == MouseRouter::LeftCaptureLost()) {
    EndLeftPress();
    return true;
  }
  // The left press ends when its window's router says so.
  if (e->type() == QEvent::Show) MouseRouter::Of(*window());
  return QSlider::event(e);
}
