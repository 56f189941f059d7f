/*
 * Pushes an override cursor and pops it only if this object pushed one, keeping Qt's cursor stack
 * balanced.
 */
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

CWaitCursor::CWaitCursor() {
  if (qApp == nullptr) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  m_bShown = true;
}

CWaitCursor::~CWaitCursor() {
  if (m_bShown && qApp != nullptr) QGuiApplication::restoreOverrideCursor();
}
