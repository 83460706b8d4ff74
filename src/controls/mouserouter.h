// The window's mouse router: the one place that knows which mouse buttons
// the window saw pressed, which control holds the left capture, and when
// the left button is up. It sees every mouse event of its window before Qt
// hands it to a control, and routes it as the desktop does:
// - a left press captures the mouse for the control it lands on (the
//   topmost at the pointer, or the window itself): until the left release,
//   every move, press and release of any button goes to that control, and
//   so does the left release, wherever they happen;
// - a press of any other button captures nothing: while no left capture
//   holds, every press, move and release goes to the control under the
//   pointer, whichever buttons are held;
// - the release of a button whose press did not come to the window, and a
//   drag with only such buttons held, go nowhere.
// Qt on its own sends everything to the control under the first press for
// as long as any button is held, so a right button held on the window's
// background would keep the picture from ever seeing a press.
//
// The left capture ends at the left release. It is lost without that
// release (the release went elsewhere: the window was unmapped, say) at the
// first mouse or wheel event of the window that shows the left button up,
// at a left press that comes while the left is still taken for held, and
// when the window is hidden; the control that held it then receives a
// LeftCaptureLost() event and ends whatever its left press began. Nothing
// else ends it: a window that loses the keyboard focus keeps receiving the
// mouse until the release.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>

class QMouseEvent;
class QWidget;
class QWindow;

class MouseRouter : public QObject {
  Q_OBJECT

 public:
  // The router of `window` (a top-level widget), made at the first call
  // and owned by the window; it routes from the window's first show on.
  // Each control that needs routing asks for its window's router when it is
  // shown, so every window the controls are shown in has one.
  static MouseRouter& Of(QWidget& window);

  // The type of the event the control holding the left capture receives
  // when the capture is lost without the left release.
  static QEvent::Type LeftCaptureLost();

  // The number of the window's latest mouse event: one more at every press,
  // double click, release and move that reaches the window, and whenever
  // the pointer leaves it. While a control handles a mouse event, the
  // number of that event.
  std::uint64_t EventNumber() const { return events_; }

  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit MouseRouter(QWidget& window);
  void Watch(QWindow* native);
  void Route(const QMouseEvent& e);
  // The event shows only `down` held: the presses of other buttons are over.
  void OnlyHeld(Qt::MouseButtons down);
  // The left capture is over without its release.
  void LoseLeft();
  QWidget* ControlAt(const QMouseEvent& e);

  QWidget& window_;
  QPointer<QWindow> native_;
  QPointer<QWidget> capture_;  // the control holding the left capture
  Qt::MouseButtons held_;      // held buttons whose press came to the window
  std::uint64_t events_ = 0;
};
