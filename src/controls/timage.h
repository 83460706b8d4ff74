// The picture control: owns a drawing surface, shows it, and turns Qt's mouse
// events into the program's mouse events.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/mousetypes.h"
#include "graphics/canvas.h"

class MouseRouter;
class QMouseEvent;

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);
  ~TImage() override;

  // The picture's canvas. The first call of Canvas() or Picture() makes the
  // picture: a raster of the control's size at that moment, every pixel
  // black, whose canvas starts with a black 1-pixel pen, a white brush and the
  // pen position (0, 0). Later calls return the same picture and canvas; the
  // picture keeps its size when the control is resized. Desktop colours drawn
  // on it resolve through DesktopColor.
  graphics::TCanvas& Canvas();
  const graphics::TBitmap& Picture();

 signals:
  // Mouse events, in the control's pixel coordinates (the picture's own), as
  // whole pixels (the event's position floored) kept within -32768..32767.
  // Which events come here is the window's router's to say
  // (controls/mouserouter.h: the left capture, the other buttons' presses,
  // a capture lost); the picture delivers each mouse event it is given:
  // - a press or release of the left, right, middle, back or forward button
  //   (mbLeft .. mbExtra2) one OnMouseDown / OnMouseUp; other buttons and the
  //   wheel nothing. The second press of a double click comes as one
  //   OnMouseDown with ssDouble in Shift.
  // - Shift holds ssShift, ssAlt, ssCtrl, ssMeta for the keyboard modifiers
  //   and ssLeft, ssRight, ssMiddle, ssExtra1, ssExtra2 for the buttons held
  //   after the event (a press includes its button, a release does not).
  // - a move one OnMouseMove, also with no button held; but a move to the
  //   whole-pixel position of the picture's previous mouse event is dropped
  //   when no other mouse event of the window came between them (the pointer
  //   stayed on the picture).
  void OnMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void OnMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void OnMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  graphics::TBitmap& Bitmap();
  void HandleMouse(QMouseEvent* e);

  std::unique_ptr<graphics::TBitmap> picture_;
  QPointer<const MouseRouter> router_;  // its window's, from the first show on
  // The picture's previous mouse event: where, and the window's number for it.
  std::optional<QPoint> lastAt_;
  std::uint64_t lastEvent_ = 0;
};
