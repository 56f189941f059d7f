// CListCtrl: a list control in report view, a table of rows (items) and
// columns whose first column is the item's own text and the others its
// subitems, under a row of column headings. Indices are 0-based; -1 for an
// error. Rows are for showing and selecting; they are not edited in place.
#pragma once

#include "platform/ui/Wnd.h"

class CListCtrl : public CWnd {
 public:
  // Inserts a column with `heading` at nCol (at the end when nCol is past
  // it); nFormat LVCFMT_LEFT or LVCFMT_RIGHT aligns its texts; nWidth in
  // pixels, -1 for the heading's width. Returns the column's index.
  int InsertColumn(int nCol, const char* lpszColumnHeading, int nFormat = LVCFMT_LEFT,
                   int nWidth = -1);
  // Pixels, or LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER: both fit the
  // widest text of the column, heading included.
  BOOL SetColumnWidth(int nCol, int cx);
  // The column's width in pixels; 0 for a column that does not exist.
  int GetColumnWidth(int nCol) const;

  // Inserts a row whose first column holds `lpszItem` (at the end when nItem
  // is past it); returns its index.
  int InsertItem(int nItem, const char* lpszItem);
  BOOL SetItemText(int nItem, int nSubItem, const char* lpszText);
  // The tip shown while the mouse rests on a cell, for a text too long for
  // it (the info tip of the classic control, which asks its window for it).
  BOOL SetItemToolTip(int nItem, int nSubItem, const char* lpszText);
  // The text of a cell; empty for a cell that does not exist.
};
