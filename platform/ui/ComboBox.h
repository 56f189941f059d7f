// CComboBox: a drop-down list (CBS_DROPDOWNLIST) or an editable field with
// a drop-down list (CBS_DROPDOWN), sorted (CBS_SORT) or not. Indices are
// 0-based; CB_ERR (-1) for none or an error. Changing the selection from
// code sends no CBN_SELCHANGE; choosing an entry in the list does.
#pragma once

#include "platform/ui/Wnd.h"

class CComboBox : public CWnd {
 public:
  // Adds an entry at its sorted place (sorted box) or at the end; returns
  // its index.
  int AddString(const char* lpszString);
  // Inserts at nIndex (-1: at the end) without sorting; returns the index.
  int InsertString(int nIndex, const char* lpszString);
  int GetCount() const;
  // Selects entry nSelect (-1: none; an edit field shows its text); returns
  // nSelect, or CB_ERR when it is out of range (the selection is cleared).
  int SetCurSel(int nSelect);
  int GetCurSel() const;
  // The text of entry nIndex (empty and CB_ERR when out of range); returns
  // its length.
  int GetLBText(int nIndex, CString& rString) const;
};
