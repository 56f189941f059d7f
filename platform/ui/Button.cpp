/*
 * Keeps the icon's handle in a dynamic property of the Qt button, so SetIcon and GetIcon need no
 * member of their own. The handle is only borrowed.
 */
#include "platform/ui/Button.h"

#include <QAbstractButton>

#include "platform/ui/ButtonLook.h"
#include "platform/ui/Icon.h"

static QAbstractButton* ButtonOf(const CWnd& wnd) {
  return qobject_cast<QAbstractButton*>(wnd.GetWidget());
}

HICON CButton::SetIcon(HICON hIcon) {
  QAbstractButton* button = ButtonOf(*this);
  if (button == nullptr) return nullptr;
  // Must be read before the property is overwritten on the next line.
  HICON previous = GetIcon();
  button->setProperty("dalkIcon", QVariant::fromValue(static_cast<void*>(hIcon)));
  button->setIcon(hIcon ? ButtonIcon(hIcon->icon) : QIcon());
  if (hIcon) button->setIconSize(hIcon->size);
  return previous;
}

HICON CButton::GetIcon() const {
  QAbstractButton* button = ButtonOf(*this);
  return button ? static_cast<HICON>(button->property("dalkIcon").value<void*>()) : nullptr;
}
