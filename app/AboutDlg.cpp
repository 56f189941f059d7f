/*
 * Builds the box from its template and leaves data exchange and messages to CDialog.
 */
#include "app/AboutDlg.h"

#include "app/AboutDlgTemplate.h"

CAboutDlg::CAboutDlg() : CDialog(AboutDlgTemplate()) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
