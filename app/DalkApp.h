// CDalkApp: the application object. It runs the main window modally and
// ends the program when that window closes; there is no other event loop.
#pragma once

#include "platform/ui/WinApp.h"

class CDalkApp : public CWinApp {
 public:
  CDalkApp();
  ~CDalkApp() override;

  // Runs CDalkDlg modally and destroys it. Always FALSE, so the program ends
  // without entering a message loop.
  BOOL InitInstance() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
