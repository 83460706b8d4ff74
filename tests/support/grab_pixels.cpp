/*
 * Reduces a grabbed image to one pixel per logical pixel, and counts the pixels in which two
 * images differ in colour.
 */
#include "grab_pixels.h"

#include <cmath>

QImage LogicalPixels(const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  if (ratio == 1.0) return image;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  const QSize size = (QSizeF(image.size()) / ratio).toSize();
  QImage out(size, QImage::Format_ARGB32);
  // The minimum keeps the last centre inside the image: 5 device pixels at ratio 2 round to 3
  // logical ones, and the third's centre, 2.5 * 2 = 5, becomes 4.
  auto device = [&](int logical, int extent) { return std::min(int(std::floor((logical + 0.5) * ratio)), extent - 1); };
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      out.setPixel(x, y, source.pixel(device(x, source.width()), device(y, source.height())));
  return out;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size()) return x.width() * x.height() + 1;
  int n = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
  return n;
}
