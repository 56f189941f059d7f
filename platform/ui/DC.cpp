/*
 * Holds the state of a drawing surface and maps logical units to device pixels, while the drawing
 * calls here put nothing on a device. The mapping setters feed DeviceX, DeviceY, DeviceWidth and
 * DeviceHeight, on which LPtoDP and GetTextExtent are built. Selecting an object stores its
 * pointer, to hand back at the next selection, and a copy of its parameters for measuring and
 * drawing.
 */
#include "platform/ui/DC.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/DeviceText.h"

namespace {

// NaN is caught first because std::clamp would let it through. Clamping comes before rounding so
// that the result fits an int.
int ClampToDevice(double v) {
  if (std::isnan(v)) return 0;
  const double limit = CDC::kMaxDeviceCoord;
  return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
}

}  // namespace

CDC::CDC() : m_pPen(&m_stockPen), m_pBrush(&m_stockBrush), m_pFont(&m_stockFont) {
  m_stockPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  m_stockBrush.CreateSolidBrush(RGB(255, 255, 255));
  m_stockFont.CreateFont(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, "");
  // The copies can only be taken once the stock objects above have been created.
  m_pen = m_stockPen.GetParams();
  m_brush = m_stockBrush.GetParams();
  m_font = m_stockFont.GetParams();
}

int CDC::SetMapMode(int mode) {
  if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
  const int previous = m_nMapMode;
  m_nMapMode = mode;
  // The conversions below never look at the mode, only at the extents, so one to one mapping means
  // setting these back. The origins stay as they are.
  if (mode == MM_TEXT) {
    m_viewportExt = CSize{1, 1};
    m_windowExt = CSize{1, 1};
  }
  return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  const CSize previous = m_viewportExt;
  // Window extents are divisors in the conversions, and GetTextExtent divides by the resulting
  // ratio, so neither kind may become zero.
  if (IsAnisotropic() && cx != 0 && cy != 0) m_viewportExt = CSize{cx, cy};
  return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_viewportOrg, CPoint{x, y}); }

CSize CDC::SetWindowExt(int cx, int cy) {
  const CSize previous = m_windowExt;
  if (IsAnisotropic() && cx != 0 && cy != 0) m_windowExt = CSize{cx, cy};
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_windowOrg, CPoint{x, y}); }

CSize CDC::GetWindowExt() const { return m_windowExt; }

double CDC::DeviceX(double x) const {
  // With viewport origin 10, window origin 100, extents 1 over 2 and device scale 3, x = 140 gives
  // (10 + 40 * 1 / 2) * 3 = 90.
  return (m_viewportOrg.x + (x - m_windowOrg.x) * m_viewportExt.cx / m_windowExt.cx) *
         m_nDeviceScale;
}

double CDC::DeviceY(double y) const {
  return (m_viewportOrg.y + (y - m_windowOrg.y) * m_viewportExt.cy / m_windowExt.cy) *
         m_nDeviceScale;
}

double CDC::DeviceWidth(double cx) const {
  // An extent may be negative to flip an axis, hence fabs; a length does not depend on the
  // origins.
  return std::fabs(cx * m_viewportExt.cx / m_windowExt.cx) * m_nDeviceScale;
}

double CDC::DeviceHeight(double cy) const {
  return std::fabs(cy * m_viewportExt.cy / m_windowExt.cy) * m_nDeviceScale;
}

void CDC::LPtoDP(CPoint* points, int count) const {
  for (int i = 0; i < count; ++i) {
    points[i] = CPoint{ClampToDevice(DeviceX(points[i].x)), ClampToDevice(DeviceY(points[i].y))};
  }
}

CSize CDC::GetTextExtent(const CString& text) const {
  const QFontMetricsF metrics(MappingFont(*this, m_font));
  // Pixels of the mapping to each logical unit.
  const double perUnitX = DeviceWidth(1) / m_nDeviceScale;
  const double perUnitY = DeviceHeight(1) / m_nDeviceScale;
  const auto units = [](double pixels, double perUnit) {
    // At 0.5 pixels per unit, a text 30.2 pixels wide needs 60.4 units and reports 61.
    return perUnit > 0 ? ClampToDevice(std::ceil(pixels / perUnit)) : 0;
  };
  return CSize{units(metrics.horizontalAdvance(QString::fromLocal8Bit(text.GetString())), perUnitX),
               units(metrics.height(), perUnitY)};
}

CPen* CDC::SelectObject(CPen* pen) {
  // A refused object leaves both the pointer and the copied parameters untouched.
  if (pen == nullptr || !pen->IsCreated()) return nullptr;
  m_pen = pen->GetParams();
  return std::exchange(m_pPen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (brush == nullptr || !brush->IsCreated()) return nullptr;
  m_brush = brush->GetParams();
  return std::exchange(m_pBrush, brush);
}

CFont* CDC::SelectObject(CFont* font) {
  if (font == nullptr || !font->IsCreated()) return nullptr;
  m_font = font->GetParams();
  return std::exchange(m_pFont, font);
}

int CDC::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(m_nBkMode, mode);
}

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_bkColor, color); }

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }

BOOL CDC::Rectangle(int, int, int, int) { return TRUE; }

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_position, CPoint{x, y}); }

BOOL CDC::LineTo(int x, int y) {
  // The position moves although nothing is drawn, so the next line starts in the right place.
  m_position = CPoint{x, y};
  return TRUE;
}

void CDC::FillRect(const CRect*, CBrush*) {}

BOOL CDC::TextOut(int, int, const CString&) { return TRUE; }

BOOL CDC::DrawIcon(int, int, HICON icon) { return icon != nullptr; }
