/*
 * Records each text with its cell rectangle and unites the rectangles on request.
 */
#include "platform/ui/TextBoundsDC.h"

#include <algorithm>

#include "platform/ui/DeviceText.h"

CRect CTextBoundsDC::GetBounds() const {
  if (m_texts.empty()) return CRect();
  // Starting from a real rectangle keeps the origin out of the union.
  CRect bounds = m_texts.front().bounds;
  for (const Text& text : m_texts) {
    bounds.left = std::min(bounds.left, text.bounds.left);
    bounds.top = std::min(bounds.top, text.bounds.top);
    bounds.right = std::max(bounds.right, text.bounds.right);
    bounds.bottom = std::max(bounds.bottom, text.bounds.bottom);
  }
  return bounds;
}

BOOL CTextBoundsDC::TextOut(int x, int y, const CString& text) {
  CDC::TextOut(x, y, text);
  const QRect r = TextCellBounds(*this, x, y, QString::fromLocal8Bit(text.GetString()));
  // Edges are exclusive: x 10 and width 5 give right 15.
  m_texts.push_back({text, CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height())});
  return TRUE;
}
