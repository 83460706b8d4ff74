// The picture control: owns a drawing surface, shows it, and turns Qt's mouse
// events into the program's mouse events.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "controls/mousetypes.h"
#include "graphics/canvas.h"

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
  //
  // - Every press and release of the left, right, middle, back and forward
  //   buttons (mbLeft .. mbExtra2) gives one OnMouseDown / OnMouseUp; other
  //   buttons and the wheel give nothing. The second press of a double click
  //   gives one OnMouseDown with ssDouble in Shift.
  // - Shift holds ssShift, ssAlt, ssCtrl, ssMeta for the keyboard modifiers
  //   and ssLeft, ssRight, ssMiddle, ssExtra1, ssExtra2 for the buttons held
  //   after the event (a press includes its button, a release does not).
  // - Capture: from a left press delivered here until the left release, every
  //   event reaches the signals wherever the pointer is. Otherwise a press,
  //   move or release outside the control is dropped, although Qt's implicit
  //   grab routes it here.
  // - Moves come also with no button held. A move to the position of the last
  //   event delivered is dropped (that memory is forgotten when the pointer
  //   leaves the control).
  // - A capture lost without its left release (Qt's grab taken away, the
  //   window deactivated or hidden, or a later event showing the left button
  //   up) ends the capture and gives no event.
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
  bool captured_ = false;
  Qt::MouseButtons openPresses_;  // buttons whose press was delivered and not yet released
  std::optional<QPoint> lastDelivered_;
};
