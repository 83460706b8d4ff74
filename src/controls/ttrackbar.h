// The slider: horizontal, ticks along the bottom, the mouse's effect on the
// groove pinned, and a change event that only the user's moves raise.
#pragma once

#include <QSlider>
#include <QTimer>
#include <memory>

class QStyle;

class TTrackBar : public QSlider {
  Q_OBJECT

 public:
  // Horizontal, a tick at every value below the groove, steps of 1 (arrow
  // keys) and 2 (page keys, the groove); no background of its own, so the
  // parent's colour shows. Range and position come from the caller
  // (QSlider's minimum, maximum, value).
  //
  // A left press on the groove beside the thumb pages towards the pointer:
  // one step of 2 at once, and while the button stays down, after a first
  // delay, a step every interval. Each step goes to the next value of the
  // grid (the value at the press +-2k, kept within the range) only while
  // that value's thumb centre has not passed the pointer (its latest
  // position), so the thumb stops under the pointer and never jumps to it.
  // Other buttons on the groove do nothing, whatever the application's
  // style would make of them; a press on the thumb drags it.
  //
  // The left press's paging, and its drag of the thumb, end at the left
  // release (also while other buttons are held), and when the window's
  // router tells the slider its left capture is lost without that release
  // (controls/mouserouter.h: at the first event of the window showing the
  // left button up, say). With no event at all, paging goes on to the
  // pointer. A key the slider takes ends the paging too (every key but Tab
  // and Shift+Tab, which move the focus on before it reaches the slider),
  // and so does the wheel.
  //
  // Drawn by the application's style as it draws the slider's state (value,
  // focus, the thumb held), the same however often that state was drawn
  // before.
  explicit TTrackBar(QWidget* parent = nullptr);
  ~TTrackBar() override;

  int Position() const { return value(); }
  // Sets the position (kept within the range). Raises no OnChange.
  void SetPosition(int position) { setValue(position); }
  // Moves the slider to `position` (kept within the range) as the user's
  // keys do: any paging stops, and OnChange follows if the value changes.
  void UserMoveTo(int position);

  // The delays of a held press on the groove, in milliseconds: before the
  // first repeated step (500 at first) and between the later ones (50).
  void SetRepeatDelays(int firstMs, int nextMs);

  // The x of the thumb's centre, in the slider's coordinates, when the
  // slider stands at `value`.
  int ThumbCentre(int value) const;

 signals:
  // Once for every new value the user makes (each value reported while the
  // thumb is dragged, each key step, each page step on the groove, the
  // wheel), with the new value already in place. Never for a value set by
  // the program, nor for a user action that leaves the value as it was.
  void OnChange(QObject* Sender);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void PageStep();
  void StopPaging();
  // The left press is over (released, or its capture lost): paging stops
  // and a held thumb is let go where it stands.
  void EndLeftPress();

  std::unique_ptr<QStyle> style_;  // the application's style with the groove's clicks pinned
  bool userAction_ = false;        // an action of the user is about to set userValue_
  int userValue_ = 0;
  QTimer repeat_;  // steps while a press on the groove is held
  int firstDelayMs_ = 500, nextDelayMs_ = 50;
  int pagingDirection_ = 0;  // +1 or -1 while a press on the groove pages, else 0
  int pointerX_ = 0;         // where the pointer holding the groove is
};
