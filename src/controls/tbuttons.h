// Push buttons and tool buttons.
#pragma once

#include <QPushButton>
#include <QToolButton>

// A push button: OnClick for every click (left click released over it, or
// Space while it has the focus).
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 signals:
  void OnClick(QObject* Sender);
};

// A tool button that takes no keyboard focus. Buttons with the same non-zero
// GroupIndex under the same parent form an exclusive group: a left click
// released over a button that is up puts it down and the group's other
// buttons up; a click over the button already down leaves it down. Either
// way OnClick follows. Setting Down by the program raises nothing. A grouped
// button held down by the mouse but not yet released looks up (hovered at
// most) while it is up: only the group's button that is down looks down.
class TSpeedButton : public QToolButton {
  Q_OBJECT
  Q_PROPERTY(int GroupIndex READ GroupIndex WRITE setGroupIndex)

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);

  int GroupIndex() const { return groupIndex_; }
  void setGroupIndex(int g);

  // Down: pushed in, which Qt calls checked (the stored definition sets it
  // through the "checked" property). Putting a grouped button down puts the
  // group's other buttons up.
  bool Down() const { return isChecked(); }
  void SetDown(bool down) { setChecked(down); }

 signals:
  void OnClick(QObject* Sender);

 protected:
  void nextCheckState() override;
  void initStyleOption(QStyleOptionToolButton* option) const override;

 private:
  void ReleaseOthers();
  int groupIndex_ = 0;
};
