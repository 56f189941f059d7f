/*
 * Asks Qt for the usable area of a window's screen and converts it to a CRect.
 */
#include "platform/ui/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/Wnd.h"

CRect GetWorkArea(const CWnd* pWnd) {
  QScreen* screen = nullptr;
  if (pWnd != nullptr && pWnd->GetWidget() != nullptr) screen = pWnd->GetWidget()->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The edges are summed because QRect::right() is left + width - 1.
  return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}
