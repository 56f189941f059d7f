/*
 * Keeps a popup menu as a list of entries held by value, in the order they were appended. Showing
 * it passes a copy of that list to the UI responder, whose answer is either returned or sent on to
 * the owner window as a command.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/UiResponder.h"
#include "platform/ui/Wnd.h"

BOOL CMenu::CreatePopupMenu() {
  m_items.clear();
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  MenuItem item;
  item.separator = (nFlags & MF_SEPARATOR) != 0;
  if (!item.separator) {
    item.popup = (nFlags & MF_POPUP) != 0;
    if (item.popup) {
      // The handle is the address of a CMenu, so that object must still be alive during this call.
      const auto* submenu = reinterpret_cast<const CMenu*>(nIDNewItem);
      if (submenu == nullptr) return FALSE;
      item.submenu = submenu->m_items;
    } else {
      item.id = static_cast<UINT>(nIDNewItem);
    }
    item.text = lpszNewItem ? lpszNewItem : "";
    item.enabled = !(nFlags & (MF_GRAYED | MF_DISABLED));
    item.checked = (nFlags & MF_CHECKED) != 0;
  }
  m_items.push_back(item);
  return TRUE;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  for (MenuItem& item : m_items) {
    // Separators and submenus keep id 0 and are skipped, so asking for id 0 cannot hit them.
    // Entries inside submenus are not searched.
    if (item.separator || item.popup || item.id != nIDEnableItem) continue;
    const UINT previous = item.enabled ? MF_ENABLED : MF_GRAYED;
    item.enabled = !(nEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
  }
  return static_cast<UINT>(-1);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const CRect* /*lpRect*/) {
  PopupMenuRequest request;
  request.items = m_items;
  request.screenPoint = CPoint{x, y};
  request.owner = pWnd;
  UINT chosen = GetUiResponder().ShowPopupMenu(request);
  if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  if (pWnd != nullptr) pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
