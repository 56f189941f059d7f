#include "app/DalkApp.h"

#include "app/DalkDlg.h"

// No application name: message boxes carry the executable's name.
CDalkApp::CDalkApp() : CWinApp(nullptr) {}

CDalkApp::~CDalkApp() = default;

BOOL CDalkApp::InitInstance() {
  Enable3dControlsStatic();

  CDalkDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

BEGIN_MESSAGE_MAP(CDalkApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()
