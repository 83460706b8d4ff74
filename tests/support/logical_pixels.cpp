/*
 * Samples an image at the centre of each logical pixel, without blending neighbours.
 */
#include "logical_pixels.h"

#include <cmath>

QImage LogicalPixels(const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  if (ratio == 1.0) return image;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  const QSize size = (QSizeF(image.size()) / ratio).toSize();
  QImage out(size, QImage::Format_ARGB32);
  // At ratio 1.5, logical pixels 0, 1 and 2 read device pixels 0, 2 and 3 (0.75, 2.25 and 3.75
  // rounded down).
  auto device = [&](int logical, int extent) { return std::min(int(std::floor((logical + 0.5) * ratio)), extent - 1); };
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      out.setPixel(x, y, source.pixel(device(x, source.width()), device(y, source.height())));
  return out;
}
