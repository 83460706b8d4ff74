// Push buttons and tool buttons.
//
// Both kinds are held by a left press of the mouse and clicked by its
// release over them. The press ends, clicking nothing, when the left button
// is released elsewhere, when the window's router says the left capture is
// lost without the release (controls/mouserouter.h), and when the button is
// clicked otherwise meanwhile (Click(), a key): one press, one click at
// most. Other mouse buttons do nothing.
#pragma once

#include <QPushButton>
#include <QToolButton>

// What both kinds share: the mouse's left press on the button, and a click
// that is not the mouse's.
template <typename QtButton>
class MouseHeldButton : public QtButton {
 public:
  using QtButton::QtButton;

  // Clicks the button as a key or a screen reader does: a left press of the
  // mouse's on it ends, its release clicking nothing.
  void Click();

 protected:
  // The left press of the mouse's is over, clicking nothing.
  void EndMousePress();
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  bool mouseHeld_ = false;  // a left press of the mouse holds the button
};

// A push button: OnClick for every click: a left click released over it;
// while it has the focus, Space (at its release) and Return or Enter, of
// the main keyboard or the keypad (at their press; held keys repeating
// click no more); and Click(). A held press also ends, clicking nothing,
// when the focus leaves the button.
// (A screen reader's press comes to Click().)
class TButton : public MouseHeldButton<QPushButton> {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 signals:
  void OnClick(QObject* Sender);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// A tool button that takes no keyboard focus. Buttons with the same non-zero
// GroupIndex under the same parent form an exclusive group: a click on a
// button that is up (a left click released over it, or Click()) puts it
// down and the group's other buttons up; a click on the button already down
// leaves it down. Either way OnClick follows. Setting Down by the program
// raises nothing. A grouped button held down by the mouse but not yet
// released looks up (hovered at most) while it is up: only the group's
// button that is down looks down.
// (A screen reader's press and toggle come to Click().)
class TSpeedButton : public MouseHeldButton<QToolButton> {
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
