// CToolTipCtrl: the tips a window shows while the mouse rests on one of its
// controls, disabled ones included.
#pragma once

#include "platform/ui/WinTypes.h"

class CWnd;

class CToolTipCtrl {
 public:
  // Ties the tips to the window pParentWnd, which must exist. FALSE if it
  // does not.
  BOOL Create(CWnd* pParentWnd);
  // Gives control pWnd of that window the tip lpszText (replacing an
  // earlier one). FALSE before Create or for a window that is not one of
  // its controls.
  BOOL AddTool(CWnd* pWnd, const char* lpszText);

 private:
  CWnd* m_pParentWnd = nullptr;
};
