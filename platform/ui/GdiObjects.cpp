/*
 * Pens, brushes and fonts share one life cycle: a Create call first claims the object through
 * MarkCreated and only then stores its parameters, so a second call fails and leaves the first
 * values intact.
 */
#include "platform/ui/GdiObjects.h"

BOOL CGdiObject::DeleteObject() {
  if (!m_bCreated) return FALSE;
  // Only the flag is cleared; GetParams still returns the old values until the next successful
  // Create.
  m_bCreated = false;
  return TRUE;
}

BOOL CGdiObject::MarkCreated() {
  if (m_bCreated) return FALSE;
  m_bCreated = true;
  return TRUE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (!MarkCreated()) return FALSE;
  m_params = PenParams{style, width, color};
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (!MarkCreated()) return FALSE;
  // Hatch 0 lets solid brushes of one colour compare equal.
  m_params = BrushParams{BS_SOLID, 0, color};
  return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  if (!MarkCreated()) return FALSE;
  m_params = BrushParams{BS_HATCHED, hatch, color};
  return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       int italic, int underline, int strikeOut, int charSet, int outPrecision,
                       int clipPrecision, int quality, int pitchAndFamily, const char* face) {
  if (!MarkCreated()) return FALSE;
  // A null face becomes "", since std::string cannot be built from null.
  m_params = FontParams{height,        width,     escapement,     orientation,     weight,
                        italic,        underline, strikeOut,      charSet,         outPrecision,
                        clipPrecision, quality,   pitchAndFamily, face ? face : ""};
  return TRUE;
}
