// CProgressCtrl: a progress bar, filled in proportion to its position
// within its range.
#pragma once

#include "platform/ui/Wnd.h"

class CProgressCtrl : public CWnd {
 public:
  // The range is 0 to 100 until set; positions outside it are clamped.
  void SetRange32(int nLower, int nUpper);
  // Returns the previous position.
  int SetPos(int nPos);
};
