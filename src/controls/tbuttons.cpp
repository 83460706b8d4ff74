#include "controls/tbuttons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionToolButton>

#include "controls/accessibility.h"
#include "controls/mouserouter.h"

template <typename QtButton>
void MouseHeldButton<QtButton>::Click() {
  this->click();
  EndMousePress();
}

template <typename QtButton>
void MouseHeldButton<QtButton>::EndMousePress() {
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  // Qt's buttons let go of their press, clicking nothing, at a left release
  // off the button with no button held.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QtButton::mouseReleaseEvent(&up);
}

template <typename QtButton>
void MouseHeldButton<QtButton>::mousePressEvent(QMouseEvent* e) {
  QtButton::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && this->isDown()) mouseHeld_ = true;
}

template <typename QtButton>
void MouseHeldButton<QtButton>::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouseHeld_ = false;
  QtButton::mouseReleaseEvent(e);
}

template <typename QtButton>
bool MouseHeldButton<QtButton>::event(QEvent* e) {
  if (e->type() == MouseRouter::LeftCaptureLost()) {
    EndMousePress();
    return true;
  }
  // The left press ends when its window's router says so.
  if (e->type() == QEvent::Show) MouseRouter::Of(*this->window());
  return QtButton::event(e);
}

template class MouseHeldButton<QPushButton>;
template class MouseHeldButton<QToolButton>;

TButton::TButton(QWidget* parent) : MouseHeldButton(parent) {
  UseControlsAccessibility();
  connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

void TButton::keyPressEvent(QKeyEvent* e) {
  // Qt's push button clicks at Return and Enter only as a dialog's default.
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
    QPushButton::keyPressEvent(e);
    return;
  }
  e->accept();
  if (!e->isAutoRepeat()) Click();
}

void TButton::keyReleaseEvent(QKeyEvent* e) {
  // Space clicks at its release a button it put down.
  const bool clicks = (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) && !e->isAutoRepeat() && isDown();
  QPushButton::keyReleaseEvent(e);
  if (clicks) EndMousePress();
}

void TButton::focusOutEvent(QFocusEvent* e) {
  // Qt's button only looks up then, and goes down again under the held
  // pointer's next move.
  QPushButton::focusOutEvent(e);
  if (e->reason() != Qt::PopupFocusReason) EndMousePress();
}

TSpeedButton::TSpeedButton(QWidget* parent) : MouseHeldButton(parent) {
  UseControlsAccessibility();
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setCheckable(true);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on) ReleaseOthers();
  });
  connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

void TSpeedButton::setGroupIndex(int g) {
  groupIndex_ = g;
  if (isChecked()) ReleaseOthers();
}

void TSpeedButton::nextCheckState() {
  // A grouped button is put down by a click, never up: its group always has
  // one button down.
  if (groupIndex_ != 0) {
    setChecked(true);
  } else {
    QToolButton::nextCheckState();
  }
}

void TSpeedButton::ReleaseOthers() {
  if (groupIndex_ == 0 || !parentWidget()) return;
  for (TSpeedButton* other : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly)) {
    if (other != this && other->groupIndex_ == groupIndex_) other->setChecked(false);
  }
}

void TSpeedButton::initStyleOption(QStyleOptionToolButton* option) const {
  QToolButton::initStyleOption(option);
  // Qt paints a button sunk while the mouse holds it; in a group that would
  // show two buttons down until the release decides.
  if (groupIndex_ != 0 && !isChecked()) {
    option->state &= ~QStyle::State_Sunken;
    option->state |= QStyle::State_Raised;
    option->activeSubControls &= ~QStyle::SC_ToolButton;
  }
}
