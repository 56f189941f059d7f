/*
 * Paints a focus frame over flat buttons and derives a faded grey picture for disabled icons, one
 * for each size the source icon offers.
 */
#include "platform/ui/ButtonLook.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {
// How much of a disabled icon's picture shows.
constexpr double kDisabledOpacity = 0.3;
}  // namespace

void FlatButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight));
  pen.setWidth(1);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The outline's right and bottom edges fall one pixel outside the rectangle given, so it is
  // shrunk to stay within the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QIcon ButtonIcon(const QIcon& icon) {
  QIcon result;
  for (const QSize& size : icon.availableSizes()) {
    const QPixmap normal = icon.pixmap(size);
    result.addPixmap(normal, QIcon::Normal);
    // This format has 4-byte pixels with unmultiplied colours, as the QRgb access below needs.
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
      for (int x = 0; x < grey.width(); ++x) {
        const int level = qGray(line[x]);
        const int alpha = static_cast<int>(qAlpha(line[x]) * kDisabledOpacity);
        line[x] = qRgba(level, level, level, alpha);
      }
    }
    result.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
  }
  return result;
}
