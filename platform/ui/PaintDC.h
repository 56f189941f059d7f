// CPaintDC: the surface a paint handler draws on, over the window's widget
// in its client coordinates. Construct it inside the handler of WM_PAINT
// (the layer calls that handler from the widget's paint event); painting
// ends when it goes out of scope. Constructed anywhere else it draws nothing.
#pragma once

#include "platform/ui/PainterDC.h"

class CWnd;

class CPaintDC : public CPainterDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
};
