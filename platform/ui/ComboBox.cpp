/*
 * Maps the list operations of a Windows combo box onto a QComboBox. The methods look the widget up
 * on each call and return CB_ERR if it is not a combo box. AddString and InsertString differ in
 * how they choose the index and then share InsertAt. Signals are blocked while code changes
 * entries or selection, so listeners do not take it for a user's choice.
 */
#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/ui/WindowParts.h"

namespace {

QComboBox* ComboOf(const CWnd& wnd) { return qobject_cast<QComboBox*>(wnd.GetWidget()); }

// Where `text` goes in a sorted box (alphabetical, case ignored): after
// every entry that sorts before it or equal to it.
int SortedPosition(const QComboBox* combo, const QString& text) {
  int index = 0;
  while (index < combo->count() &&
         QString::compare(combo->itemText(index), text, Qt::CaseInsensitive) <= 0) {
    ++index;
  }
  return index;
}

// Inserts without selecting: Qt makes the first entry of an empty box
// current, a Windows combo box keeps no selection.
int InsertAt(QComboBox* combo, int index, const QString& text) {
  QSignalBlocker blocker(combo);
  int current = combo->currentIndex();
  // Saved because clearing the selection below also clears the edit field, which may hold typed
  // text.
  QString editText = combo->isEditable() ? combo->currentText() : QString();
  combo->insertItem(index, text);
  if (current < 0) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(editText);
  }
  return index;
}

}  // namespace

int CComboBox::AddString(const char* lpszString) {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr) return CB_ERR;
  QString text = ToQString(lpszString);
  int index = (GetStyle() & CBS_SORT) ? SortedPosition(combo, text) : combo->count();
  return InsertAt(combo, index, text);
}

int CComboBox::InsertString(int nIndex, const char* lpszString) {
  QComboBox* combo = ComboOf(*this);
  // An index equal to the count is allowed and appends, as a negative one does.
  if (combo == nullptr || nIndex > combo->count()) return CB_ERR;
  return InsertAt(combo, nIndex < 0 ? combo->count() : nIndex, ToQString(lpszString));
}

int CComboBox::GetCount() const {
  QComboBox* combo = ComboOf(*this);
  return combo ? combo->count() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr) return CB_ERR;
  QSignalBlocker blocker(combo);
  bool valid = nSelect >= 0 && nSelect < combo->count();
  // An invalid index clears the selection instead of leaving the old one.
  combo->setCurrentIndex(valid ? nSelect : -1);
  return valid ? nSelect : CB_ERR;
}

int CComboBox::GetCurSel() const {
  QComboBox* combo = ComboOf(*this);
  // Qt's own value for no selection is -1, the same as CB_ERR.
  return combo ? combo->currentIndex() : CB_ERR;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr || nIndex < 0 || nIndex >= combo->count()) {
    rString.Empty();
    return CB_ERR;
  }
  rString = FromQString(combo->itemText(nIndex));
  return rString.GetLength();
}
