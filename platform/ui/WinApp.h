// CWinApp: the application object. The program defines exactly one global
// object of a class derived from it and its main() returns AfxWinMain:
//
//   CDalkApp theApp;
//   int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WinTypes.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // Registers the one application object. lpszAppName null: the name is the
  // executable's file name without extension.
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Called by AfxWinMain once the toolkit is up. TRUE: AfxWinMain then runs
  // the event loop (Run); FALSE: the application ends (ExitInstance).
  virtual BOOL InitInstance();
  // Runs the event loop until the application quits; returns ExitInstance().
  virtual int Run();
  // Returns the process's exit code; the base returns 0.
  virtual int ExitInstance();

  // Icon resource nID (":/icons/<nID>.png", with ":/icons/<nID>_16.png" as
  // its optional 16 x 16 picture) at 32 x 32; null when it does not exist.
  // The icon lives as long as the process.
  HICON LoadIcon(UINT nIDResource) const;
  // Three-dimensional controls: Qt draws its own; does nothing.
  void Enable3dControlsStatic() {}

  // The application's name: the caption of message boxes without one.
  CString GetAppName() const;

  CWnd* m_pMainWnd = nullptr;  // the main window, not owned

  // ID_HELP: there is no help file; tells the user so in a message box.
  afx_msg void OnHelp();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strAppName;
};

// The application object, or null when the program has none (tests).
CWinApp* AfxGetApp();
// The application's name: AfxGetApp()->GetAppName(), or the executable's
// file name without extension.
CString AfxGetAppName();

// What every QApplication of the program needs once it exists: the numeric
// locale "C" (Qt sets the user's locale, which would change printf/strtod's
// decimal point) and no quitting when the last window closes (dialogs run
// their own loops). AfxWinMain calls it; test mains call it too.
void AfxConfigureToolkit();

// Starts the toolkit (a QApplication on argc/argv), names the application,
// fixes the numeric locale to "C" (so printf/strtod use '.'), then
// InitInstance, and Run or ExitInstance. Returns the process's exit code;
// 1 when there is no application object.
int AfxWinMain(int argc, char** argv);
