/*
 * Sets tips as Qt tooltips on the controls' own widgets; Create must come first, since AddTool
 * accepts only direct children of the window it stored.
 */
#include "platform/ui/ToolTipCtrl.h"

#include <QWidget>

#include "platform/ui/WindowParts.h"

BOOL CToolTipCtrl::Create(CWnd* pParentWnd) {
  if (pParentWnd == nullptr || pParentWnd->GetWidget() == nullptr) return FALSE;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, const char* lpszText) {
  if (m_pParentWnd == nullptr || pWnd == nullptr || pWnd->GetWidget() == nullptr ||
      pWnd->GetParent() != m_pParentWnd) {
    return FALSE;
  }
  pWnd->GetWidget()->setToolTip(ToQString(lpszText));
  return TRUE;
}
