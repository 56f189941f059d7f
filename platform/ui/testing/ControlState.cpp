/*
 * Casts a window's Qt widget to the class a reader expects; a failed cast gives null, which the
 * readers turn into 0 or an empty text.
 */
#include "platform/ui/testing/ControlState.h"

#include <QProgressBar>
#include <QTreeWidget>

#include "platform/ui/WindowParts.h"

namespace {

QProgressBar* Bar(const CWnd& wnd) { return qobject_cast<QProgressBar*>(wnd.GetWidget()); }
QTreeWidget* Table(const CWnd& wnd) { return qobject_cast<QTreeWidget*>(wnd.GetWidget()); }

}  // namespace

int ProgressPosition(const CWnd& bar) { return Bar(bar) ? Bar(bar)->value() : 0; }
int ProgressLowest(const CWnd& bar) { return Bar(bar) ? Bar(bar)->minimum() : 0; }
int ProgressHighest(const CWnd& bar) { return Bar(bar) ? Bar(bar)->maximum() : 0; }

int TableRows(const CWnd& table) { return Table(table) ? Table(table)->topLevelItemCount() : 0; }

CString TableText(const CWnd& table, int row, int column) {
  QTreeWidget* tree = Table(table);
  // The row is checked before use because topLevelItem returns null outside the table, and its
  // result is dereferenced below.
  if (tree == nullptr || row < 0 || row >= tree->topLevelItemCount() || column < 0 ||
      column >= tree->columnCount()) {
    return CString();
  }
  return FromQString(tree->topLevelItem(row)->text(column));
}
