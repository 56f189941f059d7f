#include "platform/ui/Button.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "platform/ui/ButtonLook.h"
#include "platform/ui/Icon.h"

static QAbstractButton* ButtonOf(const CWnd& wnd) {
  return qobject_cast<QAbstractButton*>(wnd.GetWidget());
}

HICON CButton::SetIcon(HICON hIcon) {
  QAbstractButton* button = ButtonOf(*this);
  if (button == nullptr) return nullptr;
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

void CButton::SetCheck(int nCheck) {
  QAbstractButton* button = ButtonOf(*this);
  if (button == nullptr) return;
  bool exclusive = button->group() && button->group()->exclusive();
  if (exclusive && nCheck == BST_UNCHECKED) button->group()->setExclusive(false);
  button->setChecked(nCheck != BST_UNCHECKED);
  if (exclusive) button->group()->setExclusive(true);
}

int CButton::GetCheck() const {
  QAbstractButton* button = ButtonOf(*this);
  return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::Click() {
  QAbstractButton* button = ButtonOf(*this);
  if (button != nullptr && button->isEnabled()) button->click();
}
