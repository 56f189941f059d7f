// CListBox: a list of text entries, single or multiple selection (with
// LBS_MULTIPLESEL a click toggles one entry). Indices are 0-based; LB_ERR
// (-1) for none or an error. Changes made from code send no LBN_SELCHANGE;
// a user's click or key that changes the selection does (with LBS_NOTIFY).
#pragma once

#include "platform/ui/Wnd.h"

class CListBox : public CWnd {
 public:
  int AddString(const char* lpszItem);                 // sorted place with LBS_SORT
  int InsertString(int nIndex, const char* lpszItem);  // -1: at the end
  void ResetContent();
  int GetCount() const;
  // The text of entry nIndex; returns its length, or LB_ERR.
  int GetText(int nIndex, CString& rString) const;

  // Multiple selection. SetSel selects (bSelect) or deselects entry nIndex,
  // or every entry for nIndex -1; GetSel is positive for a selected entry,
  // 0 for an unselected one, LB_ERR out of range.
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSel(int nIndex) const;
  int GetSelCount() const;
  // Writes up to nMaxItems selected indices, ascending; returns how many.
  int GetSelItems(int nMaxItems, int* rgIndex) const;

  // Single selection.
  int SetCurSel(int nSelect);
  int GetCurSel() const;
};
