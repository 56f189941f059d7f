/*
 * Carries the Windows selection calls over to a QLineEdit. Without such a widget SetSel does
 * nothing and GetSel reports 0, 0.
 */
#include "platform/ui/Edit.h"

#include <QLineEdit>
#include <algorithm>

static QLineEdit* EditOf(const CWnd& wnd) { return qobject_cast<QLineEdit*>(wnd.GetWidget()); }

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL /*bNoScroll*/) {
  QLineEdit* edit = EditOf(*this);
  if (edit == nullptr) return;
  int length = static_cast<int>(edit->text().size());
  int start = std::clamp(nStartChar, 0, length);
  // On a text of 4 characters, SetSel(1, 9) has its end cut to 4 and selects 3 characters from
  // position 1.
  int end = nEndChar < 0 ? length : std::clamp(nEndChar, 0, length);
  if (start == end) {
    edit->deselect();
    edit->setCursorPosition(start);
  } else {
    edit->setSelection(start, end - start);
  }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  QLineEdit* edit = EditOf(*this);
  if (edit == nullptr || !edit->hasSelectedText()) {
    nStartChar = nEndChar = edit ? edit->cursorPosition() : 0;
    return;
  }
  nStartChar = edit->selectionStart();
  nEndChar = edit->selectionEnd();
}
