/*
 * Scans the box pixel by pixel and unites the dark ones into one rectangle.
 */
#include "platform/ui/testing/ImageInk.h"

#include <algorithm>

QRect DarkInk(const QImage& image, const QRect& box) {
  QRect ink;
  // Clipping keeps pixel() inside the image, the only place its coordinates are valid.
  const QRect inside = box.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) < 120 && qGreen(pixel) < 120 && qBlue(pixel) < 120) {
        ink = ink.united(QRect(x, y, 1, 1));
      }
    }
  }
  return ink;
}
