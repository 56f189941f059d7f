// CMenu: a popup menu (also a window's system menu): a list of command
// entries, separators and submenus. Popping up goes through the UI
// responder, so tests choose the entry.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

class CWnd;

struct MenuItem {
  UINT id = 0;   // 0 for a separator or a submenu
  CString text;  // "&" marks the mnemonic
  bool separator = false;
  bool enabled = true;
  bool checked = false;           // shown with a check mark
  std::vector<MenuItem> submenu;  // the entries of a submenu (MF_POPUP)
  bool popup = false;
};

class CMenu {
 public:
  BOOL CreatePopupMenu();  // an empty menu; always TRUE
  // MF_STRING (with nIDNewItem and text), MF_SEPARATOR, or MF_POPUP (with
  // the submenu's GetSafeHmenu() as nIDNewItem and text; its entries are
  // copied now, so fill it first); optionally MF_GRAYED / MF_DISABLED and
  // MF_CHECKED.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
  // Greys (MF_GRAYED or MF_DISABLED) or enables (MF_ENABLED) the entry with
  // id nIDEnableItem; returns its previous state, or (UINT)-1 when there is
  // no such entry.
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  // The handle AppendMenu takes for a submenu.
  UINT_PTR GetSafeHmenu() const { return reinterpret_cast<UINT_PTR>(this); }

  const std::vector<MenuItem>& GetItems() const { return m_items; }

  // Shows the menu at the screen point (x, y) for pWnd and waits for a
  // choice. With TPM_RETURNCMD returns the chosen id (0: none); otherwise
  // sends WM_COMMAND with the id to pWnd and returns TRUE if one was chosen.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const CRect* lpRect = nullptr);

 private:
  std::vector<MenuItem> m_items;
};
