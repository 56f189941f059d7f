#include "platform/ui/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

#include "platform/ui/DialogTemplate.h"

CSize DialogBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return CSize{(width / 26 + 1) / 2, metrics.height()};
}

QFont DialogFont(const DialogTemplate& tmpl) {
  QFont font(QString::fromStdString(tmpl.fontFace));
  font.setPointSize(tmpl.fontPointSize > 0 ? tmpl.fontPointSize : 8);
  // Windows faces such as "MS Sans Serif" are missing here: let the font
  // matcher pick a sans-serif face instead of an arbitrary one.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// a * b / c rounded to the nearest integer, halves away from zero.
static int MulDiv(int a, int b, int c) {
  long long product = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

CRect MapDialogRect(int x, int y, int cx, int cy, CSize baseUnits) {
  int left = MulDiv(x, baseUnits.cx, 4);
  int top = MulDiv(y, baseUnits.cy, 8);
  return CRect(left, top, left + MulDiv(cx, baseUnits.cx, 4), top + MulDiv(cy, baseUnits.cy, 8));
}
