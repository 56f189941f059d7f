// CButton: push buttons and radio buttons of a dialog.
#pragma once

#include "platform/ui/Wnd.h"

class CButton : public CWnd {
 public:
  // The picture of a BS_ICON button (its text is not shown); returns the
  // previous icon. The icon must outlive the button (loaded icons do).
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
};
