#include "controls/tbuttons.h"

#include <QStyleOptionToolButton>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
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
