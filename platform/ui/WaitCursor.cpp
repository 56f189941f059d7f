#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

CWaitCursor::CWaitCursor() { Restore(); }

CWaitCursor::~CWaitCursor() {
  if (m_bShown && qApp != nullptr) QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
  if (qApp == nullptr) return;
  if (m_bShown) {
    QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_bShown = true;
  }
}
