// CListBox: a list of text entries with multiple selection (with
// LBS_MULTIPLESEL a click toggles one entry). Indices are 0-based; LB_ERR
// (-1) for an error. Changes made from code send no LBN_SELCHANGE;
// a user's click or key that changes the selection does (with LBS_NOTIFY).
#pragma once

#include "platform/ui/Wnd.h"

class CBrush;

class CListBox : public CWnd {
 public:
  int InsertString(int nIndex, const char* lpszItem);  // -1: at the end
  int GetCount() const;
  // Entry nIndex's text into rString; LB_ERR (rString emptied) out of range,
  // else its length.
  int GetText(int nIndex, CString& rString) const;

  // SetSel selects (bSelect) or deselects entry nIndex,
  // or every entry for nIndex -1; GetSel is positive for a selected entry,
  // 0 for an unselected one, LB_ERR out of range.
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSel(int nIndex) const;
  int GetSelCount() const;
  // Writes up to nMaxItems selected indices, ascending; returns how many.
  int GetSelItems(int nMaxItems, int* rgIndex) const;

  // Shows a small square filled with `brush` (solid or hatched, on white)
  // and outlined in black before entry nIndex's text, so the list can be a
  // legend. The text, its place in the list and the selection stay as they
  // are. LB_ERR for an entry that does not exist or an uncreated brush.
  int SetItemBrush(int nIndex, const CBrush& brush);
};
