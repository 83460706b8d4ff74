#include "controls/tbuttons.h"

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
