#include "controls/timage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/accessibility.h"
#include "controls/desktopcolors.h"
#include "controls/mouserouter.h"

namespace {

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    case Qt::BackButton: return mbExtra1;
    case Qt::ForwardButton: return mbExtra2;
    default: return std::nullopt;
  }
}

TShiftState ToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons held) {
  TShiftState s;
  if (mods & Qt::ShiftModifier) s.Include(ssShift);
  if (mods & Qt::AltModifier) s.Include(ssAlt);
  if (mods & Qt::ControlModifier) s.Include(ssCtrl);
  if (mods & Qt::MetaModifier) s.Include(ssMeta);
  if (held & Qt::LeftButton) s.Include(ssLeft);
  if (held & Qt::RightButton) s.Include(ssRight);
  if (held & Qt::MiddleButton) s.Include(ssMiddle);
  if (held & Qt::BackButton) s.Include(ssExtra1);
  if (held & Qt::ForwardButton) s.Include(ssExtra2);
  return s;
}

int WholeCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), -32768.0, 32767.0));
}

// Qt 6.4 hands a child widget its local position rounded to whole pixels but
// keeps the exact window position in scenePosition(); on a scaled screen the
// two differ by a fraction, and flooring needs the exact one. An event that
// was not routed through the window (scenePosition() is then the local
// position itself) is taken as it is.
QPoint WholePixelPosition(const QWidget& w, const QMouseEvent& e) {
  const QPointF local = e.position();
  const QPointF exact = e.scenePosition() - QPointF(w.mapTo(w.window(), QPoint(0, 0)));
  const QPointF p = (std::abs(exact.x() - local.x()) <= 0.5 && std::abs(exact.y() - local.y()) <= 0.5) ? exact : local;
  return {WholeCoordinate(p.x()), WholeCoordinate(p.y())};
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
  UseControlsAccessibility();
  // The picture covers the control and changes only where drawing reports it.
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() = default;

graphics::TBitmap& TImage::Bitmap() {
  if (!picture_) {
    picture_ = std::make_unique<graphics::TBitmap>(width(), height(), 0xFF000000u);
    graphics::TCanvas& canvas = picture_->Canvas();
    canvas.SystemColors = DesktopColorSource();
    // Repaint only what changed; Qt coalesces the requests and paints after
    // the current handler returns, so a restore-then-draw pair is never seen
    // half done.
    canvas.OnChange = [this](const graphics::TRect& r) { update(QRect(r.Left, r.Top, r.Width(), r.Height())); };
  }
  return *picture_;
}

graphics::TCanvas& TImage::Canvas() { return Bitmap().Canvas(); }

const graphics::TBitmap& TImage::Picture() { return Bitmap(); }

void TImage::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  QRegion rest = e->region();
  if (picture_ && !picture_->Empty()) {
    const graphics::TBitmap& bmp = *picture_;
    // Wraps the pixels without copying; the bitmap outlives the painter.
    const QImage image(reinterpret_cast<const uchar*>(bmp.Bits()), bmp.Width(), bmp.Height(),
                       qsizetype(bmp.Width()) * 4, QImage::Format_RGB32);
    // Unscaled at the top-left; on a scaled screen each picture pixel becomes
    // a block of device pixels of its own colour, never a blend.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(e->region());
    painter.drawImage(QPoint(0, 0), image);
    painter.setClipping(false);
    rest -= QRect(0, 0, bmp.Width(), bmp.Height());
  }
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

bool TImage::event(QEvent* e) {
  if (e->type() == QEvent::Show) router_ = &MouseRouter::Of(*window());
  return QWidget::event(e);
}

void TImage::mousePressEvent(QMouseEvent* e) { HandleMouse(e); }
void TImage::mouseDoubleClickEvent(QMouseEvent* e) { HandleMouse(e); }
void TImage::mouseReleaseEvent(QMouseEvent* e) { HandleMouse(e); }
void TImage::mouseMoveEvent(QMouseEvent* e) { HandleMouse(e); }

void TImage::HandleMouse(QMouseEvent* e) {
  e->accept();
  const QPoint p = WholePixelPosition(*this, *e);
  const std::uint64_t event = router_ ? router_->EventNumber() : 0;
  const bool stayed = lastAt_ == p && event == lastEvent_ + 1;
  lastAt_ = p;
  lastEvent_ = event;
  TShiftState shift = ToShiftState(e->modifiers(), e->buttons());
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const std::optional<TMouseButton> button = ToMouseButton(e->button());
      if (!button) return;
      // Qt hands a widget the second press of a double click as the double
      // click itself.
      if (e->type() == QEvent::MouseButtonDblClick) shift.Include(ssDouble);
      emit OnMouseDown(this, *button, shift, p.x(), p.y());
      return;
    }
    case QEvent::MouseButtonRelease: {
      const std::optional<TMouseButton> button = ToMouseButton(e->button());
      if (button) emit OnMouseUp(this, *button, shift, p.x(), p.y());
      return;
    }
    case QEvent::MouseMove:
      if (!stayed) emit OnMouseMove(this, shift, p.x(), p.y());
      return;
    default: return;
  }
}
