// CButton: push buttons, radio buttons and check boxes of a dialog.
#pragma once

#include "platform/ui/Wnd.h"

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CButton : public CWnd {
 public:
  // The picture of a BS_ICON button (its text is not shown); returns the
  // previous icon. The icon must outlive the button (loaded icons do).
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  // Radio buttons and check boxes; setting does not send BN_CLICKED.
  void SetCheck(int nCheck);
  int GetCheck() const;
  // Sends the BN_CLICKED notification as a user's click does (if enabled).
  void Click();
};
