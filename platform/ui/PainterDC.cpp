#include "platform/ui/PainterDC.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "platform/ui/DeviceText.h"
#include "platform/ui/Icon.h"

namespace {

QColor ToQColor(COLORREF color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Device rectangle of two logical corners, normalised: left <= right and
// top <= bottom, right and bottom exclusive.
QRect DeviceRect(const CDC& dc, int x1, int y1, int x2, int y2) {
  CPoint p[2] = {{x1, y1}, {x2, y2}};
  dc.LPtoDP(p, 2);
  const int left = std::min(p[0].x, p[1].x);
  const int right = std::max(p[0].x, p[1].x);
  const int top = std::min(p[0].y, p[1].y);
  const int bottom = std::max(p[0].y, p[1].y);
  return QRect(left, top, right - left, bottom - top);
}

Qt::BrushStyle HatchPattern(int hatch) {
  switch (hatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

// Fills `rect` with `brush`; a hatched brush gets the background colour in
// its gaps when the background mode is opaque. The hatch is drawn at the
// spacing and weight it has at a device scale of 1.
void FillWithBrush(QPainter& painter, const CDC& dc, const QRect& rect, const BrushParams& brush) {
  if (rect.isEmpty()) return;
  if (brush.style == BS_HATCHED) {
    if (dc.GetBkMode() == OPAQUE) painter.fillRect(rect, ToQColor(dc.GetBkColor()));
    const QBrush hatch(ToQColor(brush.color), HatchPattern(brush.hatch));
    const int scale = dc.GetDeviceScale();
    if (scale == 1) {
      painter.fillRect(rect, hatch);
    } else {
      // Qt lays a hatch out in device pixels unless told otherwise: draw it
      // in pixels of the mapping, each scale x scale device pixels.
      painter.save();
      painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
      painter.scale(scale, scale);
      painter.setPen(Qt::NoPen);
      painter.setBrush(hatch);
      painter.drawRect(QRectF(rect.x() / double(scale), rect.y() / double(scale),
                              rect.width() / double(scale), rect.height() / double(scale)));
      painter.restore();
    }
  } else {
    painter.fillRect(rect, ToQColor(brush.color));
  }
}

// The current pen in device pixels: width 0 is one pixel (of the mapping:
// the device scale in device pixels), any other width is scaled by the
// mapping. Dotted and dashed styles apply only to lines of one pixel, as on
// the classic surface. The flat cap leaves out a line's last pixel.
QPen DevicePen(const CDC& dc, const PenParams& params) {
  const int onePixel = dc.GetDeviceScale();
  const int width = std::max(
      onePixel, static_cast<int>(std::lround(std::min(dc.DeviceWidth(params.width), 1000.0))));
  QPen pen(ToQColor(params.color));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (width == onePixel) {
    // Dash lengths count in pen widths, so they keep their look at any scale.
    pen.setCosmetic(true);
    pen.setWidth(onePixel);
    if (params.style == PS_DASH) pen.setDashPattern({18, 6});
    if (params.style == PS_DOT) pen.setDashPattern({3, 3});
  } else {
    pen.setWidth(width);
  }
  return pen;
}

}  // namespace

CPainterDC::~CPainterDC() { End(); }

bool CPainterDC::Begin(QPaintDevice* device, CPoint origin) {
  if (!m_painter.begin(device)) return false;
  m_painter.translate(-origin.x, -origin.y);
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setBackgroundMode(Qt::TransparentMode);
  return true;
}

void CPainterDC::End() {
  if (m_painter.isActive()) m_painter.end();
}

void CPainterDC::FillDeviceRect(const CRect& rect, COLORREF color) {
  if (IsPainting())
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

BOOL CPainterDC::Rectangle(int x1, int y1, int x2, int y2) {
  CDC::Rectangle(x1, y1, x2, y2);
  if (!IsPainting()) return FALSE;
  const QRect rect = DeviceRect(*this, x1, y1, x2, y2);
  if (rect.width() < 2 || rect.height() < 2) return TRUE;
  FillWithBrush(m_painter, *this, rect, GetCurrentBrush());
  const QPen pen = DevicePen(*this, GetCurrentPen());
  m_painter.setBrush(Qt::NoBrush);
  // The outline covers the rectangle's edge pixels; at a device scale above
  // 1 a one-pixel pen is that many device pixels wide and lies inside too.
  const auto outline = [&] {
    if (GetDeviceScale() == 1) {
      m_painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
      const double inset = pen.widthF() / 2;
      m_painter.drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    }
  };
  if (pen.isCosmetic() && GetCurrentPen().style != PS_SOLID && GetBkMode() == OPAQUE) {
    QPen gaps = pen;
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(ToQColor(GetBkColor()));
    m_painter.setPen(gaps);
    outline();
  }
  m_painter.setPen(pen);
  outline();
  return TRUE;
}

BOOL CPainterDC::LineTo(int x, int y) {
  CPoint p[2] = {GetCurrentPosition(), {x, y}};
  CDC::LineTo(x, y);
  if (!IsPainting()) return FALSE;
  LPtoDP(p, 2);
  if (p[0] == p[1]) return TRUE;
  const QPen pen = DevicePen(*this, GetCurrentPen());
  // At a device scale s a pixel of the mapping is an s x s block; the line
  // runs through the middle of the blocks across its direction.
  const double middle = (GetDeviceScale() - 1) / 2.0;
  const double ox = p[0].y == p[1].y ? 0.0 : middle;  // a horizontal line keeps its ends
  const double oy = p[0].x == p[1].x ? 0.0 : middle;  // and so does a vertical one
  const QLineF line(p[0].x + ox, p[0].y + oy, p[1].x + ox, p[1].y + oy);
  if (pen.isCosmetic() && GetCurrentPen().style != PS_SOLID && GetBkMode() == OPAQUE) {
    QPen gaps = pen;
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(ToQColor(GetBkColor()));
    m_painter.setPen(gaps);
    m_painter.drawLine(line);
  }
  m_painter.setPen(pen);
  m_painter.drawLine(line);
  return TRUE;
}

void CPainterDC::FillRect(const CRect* rect, CBrush* brush) {
  CDC::FillRect(rect, brush);
  if (!IsPainting() || rect == nullptr || brush == nullptr || !brush->IsCreated()) return;
  FillWithBrush(m_painter, *this,
                DeviceRect(*this, rect->left, rect->top, rect->right, rect->bottom),
                brush->GetParams());
}

BOOL CPainterDC::TextOut(int x, int y, const CString& text) {
  CDC::TextOut(x, y, text);
  if (!IsPainting()) return FALSE;
  const QFont font = DeviceFont(*this, GetCurrentFont());
  const QFontMetricsF metrics(font, m_painter.device());
  const QString qtext = QString::fromLocal8Bit(text.GetString());
  m_painter.save();
  m_painter.setTransform(TextTransform(*this, x, y), true);
  if (GetBkMode() == OPAQUE) {
    m_painter.fillRect(QRectF(0, 0, metrics.horizontalAdvance(qtext), metrics.height()),
                       ToQColor(GetBkColor()));
  }
  m_painter.setFont(font);
  m_painter.setPen(ToQColor(GetTextColor()));
  m_painter.drawText(QPointF(0, metrics.ascent()), qtext);
  m_painter.restore();
  return TRUE;
}

BOOL CPainterDC::DrawIcon(int x, int y, HICON icon) {
  if (!CDC::DrawIcon(x, y, icon) || !IsPainting()) return FALSE;
  CPoint origin{x, y};
  LPtoDP(&origin);
  icon->icon.paint(&m_painter, QRect(QPoint(origin.x, origin.y), icon->size * GetDeviceScale()));
  return TRUE;
}
