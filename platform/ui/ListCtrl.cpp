/*
 * Keeps a report-style table in a QTreeWidget, with one top-level item per row. The widget itself
 * holds the state: texts and widths in its items and header, and the alignments in a dynamic
 * property whose length is the number of inserted columns. Range checks and new rows both read
 * that property, so columns have to be inserted before cells can be set.
 */
#include "platform/ui/ListCtrl.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/WindowParts.h"

namespace {

// Null when there is no widget or it is of another class; the callers then return their error
// value.
QTreeWidget* TableOf(const CWnd& wnd) { return qobject_cast<QTreeWidget*>(wnd.GetWidget()); }

// The alignment of each inserted column, kept on the widget: a new tree
// widget shows one column even when none was inserted.
const char kAlignments[] = "dalkColumnAlignments";
QVariantList Alignments(const QTreeWidget& table) { return table.property(kAlignments).toList(); }
int Columns(const QTreeWidget& table) { return static_cast<int>(Alignments(table).size()); }

void Align(QTreeWidgetItem* item, const QVariantList& alignments) {
  for (int c = 0; c < alignments.size(); ++c) {
    item->setTextAlignment(c, Qt::Alignment(alignments[c].toInt()));
  }
}

// The row of the cell (nItem, nSubItem), or null when the table has no
// such cell.
QTreeWidgetItem* RowOfCell(const CWnd& wnd, int nItem, int nSubItem) {
  // Columns are checked against the inserted ones, so before the first InsertColumn even subitem 0
  // gives null.
  QTreeWidget* table = TableOf(wnd);
  if (table == nullptr || nItem < 0 || nItem >= table->topLevelItemCount() || nSubItem < 0 ||
      nSubItem >= Columns(*table)) {
    return nullptr;
  }
  return table->topLevelItem(nItem);
}

}  // namespace

int CListCtrl::InsertColumn(int nCol, const char* lpszColumnHeading, int nFormat, int nWidth) {
  QTreeWidget* table = TableOf(*this);
  if (table == nullptr || nCol < 0) return -1;
  QTreeWidgetItem* header = table->headerItem();
  const int count = Columns(*table);
  const int column = std::min(nCol, count);
  QStringList headings;
  // The present headings are read first because setHeaderLabels below writes the whole row of them
  // again.
  for (int c = 0; c < count; ++c) headings << header->text(c);
  headings.insert(column, ToQString(lpszColumnHeading));
  QVariantList alignments = Alignments(*table);
  const Qt::Alignment alignment =
      (nFormat & LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  alignments.insert(column, static_cast<int>(alignment));
  // Stored before the SetColumnWidth call at the end, which would otherwise refuse a column
  // appended at index count.
  table->setProperty(kAlignments, alignments);
  table->setColumnCount(count + 1);
  table->setHeaderLabels(headings);
  Align(header, alignments);
  // Cells right of the new column move one to the right.
  for (int row = 0; row < table->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = table->topLevelItem(row);
    // Runs from the right so that no text is overwritten before it is copied: with 3 columns and a
    // new one at 1, cell 3 takes 2, cell 2 takes 1, then cell 1 is emptied.
    for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
    item->setText(column, QString());
    Align(item, alignments);
  }
  SetColumnWidth(column, nWidth < 0 ? LVSCW_AUTOSIZE_USEHEADER : nWidth);
  return column;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  QTreeWidget* table = TableOf(*this);
  if (table == nullptr || nCol < 0 || nCol >= Columns(*table)) return FALSE;
  if (cx >= 0) {
    table->setColumnWidth(nCol, cx);
  } else {
    table->resizeColumnToContents(nCol);
  }
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  const QTreeWidget* table = TableOf(*this);
  if (table == nullptr || nCol < 0 || nCol >= Columns(*table)) return 0;
  return table->columnWidth(nCol);
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem) {
  QTreeWidget* table = TableOf(*this);
  if (table == nullptr || nItem < 0) return -1;
  const int row = std::min(nItem, table->topLevelItemCount());
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(lpszItem));
  Align(item, Alignments(*table));
  // The table owns the item from here on and deletes it with its other rows.
  table->insertTopLevelItem(row, item);
  return row;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* lpszText) {
  QTreeWidgetItem* row = RowOfCell(*this, nItem, nSubItem);
  if (row == nullptr) return FALSE;
  row->setText(nSubItem, ToQString(lpszText));
  return TRUE;
}

BOOL CListCtrl::SetItemToolTip(int nItem, int nSubItem, const char* lpszText) {
  QTreeWidgetItem* row = RowOfCell(*this, nItem, nSubItem);
  if (row == nullptr) return FALSE;
  row->setToolTip(nSubItem, ToQString(lpszText));
  return TRUE;
}
