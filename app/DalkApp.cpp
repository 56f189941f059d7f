#include "app/DalkApp.h"

#include <filesystem>
#include <system_error>

#include "app/DalkDlg.h"

namespace {

// `path` relative to the working folder made a full path; unchanged when the
// working folder cannot be found.
CString FullPath(const CString& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path.str(), error);
  return error ? path : CString(full.string());
}

}  // namespace

// No application name: message boxes carry the executable's name.
CDalkApp::CDalkApp() : CWinApp(nullptr) {}

CDalkApp::~CDalkApp() = default;

BOOL CDalkApp::InitInstance() {
  Enable3dControlsStatic();

  // A point file named on the command line (a desktop's "Open With")
  // opens once the main window shows.
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);

  CDalkDlg dlg;
  m_pMainWnd = &dlg;
  if (!cmdInfo.m_strFileName.IsEmpty()) dlg.OpenOnStart(FullPath(cmdInfo.m_strFileName));
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

BEGIN_MESSAGE_MAP(CDalkApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()
