#include "platform/ui/DeviceText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {
// Font pixel sizes are kept within this bound, so a huge logical height
// cannot make Qt render glyphs of absurd size.
constexpr int kMaxFontPixels = 2000;
}  // namespace

namespace {

QFont FontAtScale(const CDC& dc, const FontParams& params, int scale) {
  QFont font = QGuiApplication::font();
  if (!params.face.empty()) font.setFamily(QString::fromStdString(params.face));
  switch (params.pitchAndFamily & 0xF0) {
    case 0x10:  // roman
      font.setStyleHint(QFont::Serif);
      break;
    case 0x30:  // modern
      font.setStyleHint(QFont::TypeWriter);
      break;
    default:  // swiss and don't-care
      font.setStyleHint(QFont::SansSerif);
      break;
  }
  if (params.weight > 0) {
    int weight = std::clamp(params.weight, 1, 1000);
    // A missing face falls back to another, which may come in weights the
    // requested one lacks; like the classic faces (Arial, MS Sans Serif) the
    // fallback is drawn in normal or bold weight only, so a thin request
    // stays as legible as it was meant to look.
    if (!params.face.empty() &&
        QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0) {
      weight = weight >= 550 ? QFont::Bold : QFont::Normal;
    }
    font.setWeight(QFont::Weight(weight));
  }
  font.setItalic(params.italic != 0);
  font.setUnderline(params.underline != 0);
  font.setStrikeOut(params.strikeOut != 0);
  // DeviceHeight and DeviceWidth count the device's own scale; this font's
  // scale may differ.
  const double rescale = static_cast<double>(scale) / dc.GetDeviceScale();
  if (params.height != 0) {
    double pixels = std::min(dc.DeviceHeight(params.height) * rescale, double{kMaxFontPixels});
    if (params.height > 0) {
      // A positive height is the whole cell (ascent + descent); Qt sizes the em.
      font.setPixelSize(100);
      pixels *= 100.0 / QFontMetricsF(font).height();
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  } else {
    // The default font's size on the screen, scaled as the device is: a
    // picture at three times the window's resolution shows it three times
    // as large in its pixels, and a document at the size it has on screen.
    font.setPixelSize(std::max(1, QFontInfo(QGuiApplication::font()).pixelSize() * scale));
  }
  if (params.width != 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    const double wanted = std::min(dc.DeviceWidth(params.width) * rescale, double{kMaxFontPixels});
    if (natural > 0) {
      font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * wanted / natural)), 1, 4000));
    }
  }
  return font;
}

}  // namespace

QFont DeviceFont(const CDC& dc, const FontParams& params) {
  return FontAtScale(dc, params, dc.GetDeviceScale());
}

QFont MappingFont(const CDC& dc, const FontParams& params) { return FontAtScale(dc, params, 1); }

QTransform TextTransform(const CDC& dc, int x, int y) {
  CPoint origin{x, y};
  dc.LPtoDP(&origin);
  QTransform transform;
  transform.translate(origin.x, origin.y);
  // The escapement turns the baseline counter-clockwise as seen on screen;
  // the glyphs themselves are always upright in device space.
  transform.rotate(-dc.GetCurrentFont().escapement / 10.0);
  return transform;
}

QRect TextCellBounds(const CDC& dc, int x, int y, const QString& text) {
  const QFontMetricsF metrics(DeviceFont(dc, dc.GetCurrentFont()));
  const QRectF cell(0, 0, metrics.horizontalAdvance(text), metrics.height());
  return TextTransform(dc, x, y).mapRect(cell).toAlignedRect();
}
