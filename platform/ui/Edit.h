// CEdit: a single-line edit field of a dialog.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
 public:
  // Selects characters nStartChar up to (not including) nEndChar; nEndChar
  // -1 selects to the end, so SetSel(0, -1) selects everything.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  // The selection as start and end character positions.
  void GetSel(int& nStartChar, int& nEndChar) const;
};
