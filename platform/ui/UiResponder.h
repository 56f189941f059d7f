// The one seam through which the layer asks the user something: message
// boxes (AfxMessageBox, CWnd::MessageBox, the data-exchange warnings), file
// dialogs (CFileDialog) and popup menus (CMenu::TrackPopupMenu, the system
// menu). By default they are real Qt dialogs; a test installs a responder
// that records the requests and answers from a script (see
// testing/TestResponder.h).
#pragma once

#include <optional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinTypes.h"

class CWnd;

struct MessageBoxRequest {
  CString text;
  CString caption;    // the application's name unless the caller gave one
  UINT type = MB_OK;  // MB_OK, optionally | MB_ICONEXCLAMATION
  CWnd* owner = nullptr;
};

struct FileDialogRequest {
  bool open = true;    // open or save
  CString defaultExt;  // without the dot; appended to a typed name without one
  CString fileName;    // initial file name
  CString folder;      // the folder it opens in
  DWORD flags = 0;     // OFN_xxx
  CString filter;      // "Name(*.txt)|*.txt|Other|*.a;*.b||"
  CWnd* owner = nullptr;
};

struct PopupMenuRequest {
  std::vector<MenuItem> items;
  CPoint screenPoint;
  CWnd* owner = nullptr;
};

class UiResponder {
 public:
  virtual ~UiResponder() = default;
  // Returns IDOK once the box is closed.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The chosen full path, or nullopt when the user cancelled.
  virtual std::optional<CString> ShowFileDialog(const FileDialogRequest& request) = 0;
  // The chosen entry's id, or 0 when nothing was chosen.
  virtual UINT ShowPopupMenu(const PopupMenuRequest& request) = 0;
};

// Installs `responder` (not owned; null: the Qt dialogs again) and returns
// the previous one (null for the Qt dialogs).
UiResponder* SetUiResponder(UiResponder* responder);
// The responder in use: the installed one or the Qt dialogs.
UiResponder& GetUiResponder();

// A message box owned by the active dialog (or the main window), with the
// application's name as caption. Returns as CWnd::MessageBox.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
