/*
 * Maps list box calls onto a QListWidget, which ListOf looks up afresh on each call, so no list
 * state is kept here. Calls that insert or select block the widget's signals while they work,
 * which keeps changes from code silent.
 */
#include "platform/ui/ListBox.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "platform/ui/GdiObjects.h"
#include "platform/ui/WindowParts.h"

// Null when there is no widget or it is of another type; the methods turn that into LB_ERR.
static QListWidget* ListOf(const CWnd& wnd) { return qobject_cast<QListWidget*>(wnd.GetWidget()); }

int CListBox::InsertString(int nIndex, const char* lpszItem) {
  QListWidget* list = ListOf(*this);
  // An index equal to the count is allowed and appends, as does any negative one.
  if (list == nullptr || nIndex > list->count()) return LB_ERR;
  int index = nIndex < 0 ? list->count() : nIndex;
  QSignalBlocker blocker(list);
  list->insertItem(index, ToQString(lpszItem));
  return index;
}

int CListBox::GetCount() const {
  QListWidget* list = ListOf(*this);
  return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int nIndex, CString& rString) const {
  QListWidget* list = ListOf(*this);
  // Emptied before the checks, so a failed call leaves no old text behind.
  rString.Empty();
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return LB_ERR;
  rString = FromQString(list->item(nIndex)->text());
  return rString.GetLength();
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
  QListWidget* list = ListOf(*this);
  if (list == nullptr || nIndex >= list->count() || nIndex < -1) return LB_ERR;
  QSignalBlocker blocker(list);
  // Entries other than nIndex are not touched here; -1 on an empty list succeeds without doing
  // anything.
  for (int i = 0; i < list->count(); ++i) {
    if (nIndex == -1 || i == nIndex) list->item(i)->setSelected(bSelect != FALSE);
  }
  return 0;
}

int CListBox::GetSel(int nIndex) const {
  QListWidget* list = ListOf(*this);
  if (list == nullptr || nIndex < 0 || nIndex >= list->count()) return LB_ERR;
  return list->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::GetSelCount() const {
  QListWidget* list = ListOf(*this);
  return list ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  QListWidget* list = ListOf(*this);
  if (list == nullptr || rgIndex == nullptr) return LB_ERR;
  int found = 0;
  // With entries 1, 3 and 4 selected and room for 2, it writes 1 and 3 and returns 2.
  for (int i = 0; i < list->count() && found < nMaxItems; ++i) {
    if (list->item(i)->isSelected()) rgIndex[found++] = i;
  }
  return found;
}

int CListBox::SetItemBrush(int nIndex, const CBrush& brush) {
  QListWidget* list = ListOf(*this);
  if (list == nullptr || nIndex < 0 || nIndex >= list->count() || !brush.IsCreated()) {
    return LB_ERR;
  }
  // A square a little smaller than the text's height.
  const int side = std::max(6, list->fontMetrics().ascent() - 1);
  const BrushParams& params = brush.GetParams();
  const QColor colour(GetRValue(params.color), GetGValue(params.color), GetBValue(params.color));
  QPixmap swatch(side, side);
  // White goes first because the hatch pattern paints only its lines.
  swatch.fill(Qt::white);
  QPainter painter(&swatch);
  painter.fillRect(swatch.rect(),
                   params.style == BS_HATCHED ? QBrush(colour, Qt::BDiagPattern) : QBrush(colour));
  painter.setPen(Qt::black);
  // A one-pixel outline covers one pixel more than the given size, so side - 1 keeps it inside the
  // swatch.
  painter.drawRect(0, 0, side - 1, side - 1);
  // Painting must be finished before the pixmap is made into an icon.
  painter.end();
  // The icon size applies to the whole list; side depends only on the list's font, so swatches
  // made with the same font agree.
  list->setIconSize(QSize(side, side));
  list->item(nIndex)->setIcon(QIcon(swatch));
  return 0;
}
