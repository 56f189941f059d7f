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

// What the program's command line asks for. The application hands one to
// CWinApp::ParseCommandLine in InitInstance; this class takes the first
// argument that is not an option as the name of a file to open.
class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;
  // Called for every argument in order: bFlag when it starts with '-' (then
  // pszParam is the text after the '-'), bLast for the last argument.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  CString m_strFileName;  // the file named on the command line; empty for none
};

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
  // Kept: the application's InitInstance asks for it; Qt draws its own
  // three-dimensional controls, so it does nothing.
  void Enable3dControlsStatic() {}

  // The application's name: the caption of message boxes without one.
  CString GetAppName() const;

  // Hands every argument of the command line (see AfxSetCommandLine) to
  // rCmdInfo.ParseParam, in order.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);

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

// The command-line arguments that CWinApp::ParseCommandLine reads: those
// after the program's name (argv[0]). AfxWinMain sets them to what the
// toolkit has left once it took its own options (-style, -platform, ...);
// tests set them.
void AfxSetCommandLine(int argc, const char* const* argv);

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
