/*
 * Converts the text for Qt and hands it to the clipboard, or returns FALSE without one.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/WindowParts.h"

BOOL SetClipboardText(const CString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return FALSE;
  clipboard->setText(ToQString(text));
  return TRUE;
}
