// The slider: horizontal, ticks along the bottom, the mouse's effect on the
// groove pinned, and a change event that only the user's moves raise.
#pragma once

#include <QSlider>
#include <memory>

class QStyle;

class TTrackBar : public QSlider {
  Q_OBJECT

 public:
  // Horizontal, a tick at every value below the groove, steps of 1 (arrow
  // keys) and 2 (page keys, left clicks on the groove, whatever the
  // application's style would make of such a click); no background of its
  // own, so the parent's colour shows. Range and position come from the
  // caller (QSlider's minimum, maximum, value).
  explicit TTrackBar(QWidget* parent = nullptr);
  ~TTrackBar() override;

  int Position() const { return value(); }
  // Sets the position (kept within the range). Raises no OnChange.
  void SetPosition(int position) { setValue(position); }

 signals:
  // Once for every new value the user makes (each value reported while the
  // thumb is dragged, each key step, each page step from a click on the
  // groove, the wheel), with the new value already in place. Never for a
  // value set by the program, nor for a user action that leaves the value as
  // it was.
  void OnChange(QObject* Sender);

 private:
  std::unique_ptr<QStyle> style_;  // the application's style with the groove's clicks pinned
  bool userAction_ = false;        // an action of the user is about to set userValue_
  int userValue_ = 0;
};
