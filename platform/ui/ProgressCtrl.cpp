/*
 * Sets the range and position of the Qt progress bar behind the control; without such a widget,
 * both calls do nothing.
 */
#include "platform/ui/ProgressCtrl.h"

#include <QProgressBar>
#include <algorithm>

static QProgressBar* BarOf(const CWnd& wnd) { return qobject_cast<QProgressBar*>(wnd.GetWidget()); }

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  QProgressBar* bar = BarOf(*this);
  if (bar == nullptr) return;
  // Read first: QProgressBar resets a value outside its new range, and 700 in 0 to 500 must become
  // 500.
  const int position = bar->value();
  bar->setRange(nLower, nUpper);
  bar->setValue(std::clamp(position, nLower, nUpper));
}

int CProgressCtrl::SetPos(int nPos) {
  QProgressBar* bar = BarOf(*this);
  if (bar == nullptr) return 0;
  const int previous = bar->value();
  bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
  return previous;
}

