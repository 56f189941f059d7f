// Draws the application's icons with QPainter and writes them as PNG files:
// <id>.png at 32 x 32 and, for all but the letter i, <id>_16.png at 16 x 16.
// The application icon 128 is also drawn at the other sizes of a desktop's
// icon theme, as 128_<size>.png.
// Usage: make_icons OUTPUT_DIR
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Painter = std::function<void(QPainter&)>;

// Each picture is drawn on a 32 x 32 grid; the 16 x 16 one is the same
// drawing at half scale.
QImage Render(const Painter& paint, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  paint(p);
  return image;
}

QPen Outline(const QColor& color, double width) {
  QPen pen(color, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// 128: a semivariogram: sample points rising towards a sill, on a tile.
void PaintApplication(QPainter& p) {
  QLinearGradient tile(0, 0, 0, 32);
  tile.setColorAt(0, QColor(38, 110, 160));
  tile.setColorAt(1, QColor(20, 64, 104));
  p.setPen(Outline(QColor(14, 44, 74), 1));
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);

  p.setPen(Outline(QColor(230, 240, 250), 2));
  p.drawLine(QPointF(7, 6), QPointF(7, 25));
  p.drawLine(QPointF(7, 25), QPointF(27, 25));

  QPainterPath sill;
  sill.moveTo(7, 24);
  sill.cubicTo(11, 14, 14, 10, 19, 10);
  sill.lineTo(27, 10);
  p.setPen(Outline(QColor(255, 255, 255), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sill);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 170, 40));
  const QPointF points[] = {{9.5, 19.5}, {13, 14}, {17, 11.5}, {21, 9}, {25, 11}};
  for (const QPointF& point : points) p.drawEllipse(point, 2.1, 2.1);
}

// 131: an open book.
void PaintOpenBook(QPainter& p) {
  const QColor ink(60, 50, 40);
  QPolygonF left;
  left << QPointF(16, 9) << QPointF(9, 6) << QPointF(2, 7) << QPointF(2, 25) << QPointF(9, 24)
       << QPointF(16, 27);
  QPolygonF right;
  right << QPointF(16, 9) << QPointF(23, 6) << QPointF(30, 7) << QPointF(30, 25) << QPointF(23, 24)
        << QPointF(16, 27);
  p.setPen(Outline(ink, 1.5));
  p.setBrush(QColor(250, 246, 230));
  p.drawPolygon(left);
  p.drawPolygon(right);
  p.drawLine(QPointF(16, 9), QPointF(16, 27));

  p.setPen(Outline(QColor(120, 130, 150), 1.2));
  for (int i = 0; i < 4; i++) {
    const double y = 11.5 + 3.5 * i;
    p.drawLine(QPointF(5, y - 0.8), QPointF(13, y + 0.8));
    p.drawLine(QPointF(19, y + 0.8), QPointF(27, y - 0.8));
  }
}

// 132: an open folder.
void PaintOpenFolder(QPainter& p) {
  const QColor ink(120, 84, 10);
  QPolygonF back;
  back << QPointF(2, 8) << QPointF(11, 8) << QPointF(13, 11) << QPointF(26, 11) << QPointF(26, 26)
       << QPointF(2, 26);
  p.setPen(Outline(ink, 1.5));
  p.setBrush(QColor(226, 172, 50));
  p.drawPolygon(back);

  p.setPen(Outline(QColor(150, 150, 150), 1));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(6, 6, 16, 14));

  QPolygonF front;
  front << QPointF(2, 26) << QPointF(7, 15) << QPointF(31, 15) << QPointF(26, 26);
  QLinearGradient flap(0, 15, 0, 26);
  flap.setColorAt(0, QColor(255, 222, 120));
  flap.setColorAt(1, QColor(246, 196, 70));
  p.setPen(Outline(ink, 1.5));
  p.setBrush(flap);
  p.drawPolygon(front);
}

// 136: a line chart with two series.
void PaintLineChart(QPainter& p) {
  // Lines 2 units wide on odd coordinates stay sharp at both sizes.
  p.setPen(Outline(QColor(110, 110, 110), 2));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(1, 1, 30, 30));

  p.setPen(Outline(QColor(40, 40, 40), 2));
  p.drawLine(QPointF(5, 5), QPointF(5, 27));
  p.drawLine(QPointF(5, 27), QPointF(27, 27));

  QPolygonF blue;
  blue << QPointF(6, 24) << QPointF(11, 15) << QPointF(17, 10) << QPointF(22, 8) << QPointF(28, 7);
  QPolygonF red;
  red << QPointF(6, 22) << QPointF(11, 21) << QPointF(17, 17) << QPointF(22, 19) << QPointF(28, 14);
  p.setBrush(Qt::NoBrush);
  p.setPen(Outline(QColor(30, 90, 210), 2.2));
  p.drawPolyline(blue);
  p.setPen(Outline(QColor(220, 40, 40), 2.2));
  p.drawPolyline(red);
}

// 141: a letter i on a round badge.
void PaintLetterI(QPainter& p) {
  QLinearGradient badge(0, 2, 0, 30);
  badge.setColorAt(0, QColor(70, 140, 230));
  badge.setColorAt(1, QColor(24, 84, 180));
  p.setPen(Outline(QColor(16, 56, 130), 1.5));
  p.setBrush(badge);
  p.drawEllipse(QRectF(2, 2, 28, 28));

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(QPointF(16, 9.5), 2.6, 2.6);
  p.drawRoundedRect(QRectF(13.5, 14, 5, 12), 1.5, 1.5);
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));

  struct Icon {
    int id;
    Painter paint;
    std::vector<int> sizes;  // besides 32 x 32
  };
  const Icon icons[] = {
      {128, PaintApplication, {16, 22, 24, 48, 64, 128, 256}},
      {131, PaintOpenBook, {16}},
      {132, PaintOpenFolder, {16}},
      {136, PaintLineChart, {16}},
      {141, PaintLetterI, {}},
  };
  bool ok = true;
  for (const Icon& icon : icons) {
    ok &= Save(Render(icon.paint, 32), out.filePath(QString("%1.png").arg(icon.id)));
    for (int size : icon.sizes) {
      ok &=
          Save(Render(icon.paint, size), out.filePath(QString("%1_%2.png").arg(icon.id).arg(size)));
    }
  }
  return ok ? 0 : 1;
}
