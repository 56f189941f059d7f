/*
 * Fills a list with two paths and streams the chosen file into the rich edit. The opening and
 * later selection changes share OnSelChangeFiles, so a file is read anew each time. The control
 * pulls its bytes through StreamInCallback.
 */
#include "app/FileView.h"

#include <utility>

#include "analysis/result/ResultPath.h"
#include "app/FileViewTemplate.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/File.h"

BEGIN_MESSAGE_MAP(CFileView, CDialog)
ON_CBN_SELCHANGE(IDC_FILE_LIST, &CFileView::OnSelChangeFiles)
END_MESSAGE_MAP()

CFileView::CFileView(CWnd* pParent, CString strPath)
    : CDialog(FileViewTemplate(), pParent), m_strPath(std::move(strPath)) {
  AfxInitRichEdit();
}

CFileView::~CFileView() = default;

void CFileView::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FILE_LIST, m_cmbFiles);
  DDX_Control(pDX, IDC_FILE_TEXT, m_edtText);
}

BOOL CFileView::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cmbFiles.AddString(m_strPath);
  m_strPath = MakeResultPath(m_strPath);
  m_cmbFiles.AddString(m_strPath);
  SetWindowText("Notepad");
  // The list is sorted, so this index follows the names, not the order of adding: wells.svg comes
  // before wells.txt, which makes 1 the input.
  m_cmbFiles.SetCurSel(1);
  OnSelChangeFiles();
  return TRUE;
}

void CFileView::OnSelChangeFiles() {
  CString path;
  m_cmbFiles.GetLBText(m_cmbFiles.GetCurSel(), path);
  CFile file;
  if (!file.Open(path, CFile::modeRead)) {
    MessageBox("File Can Not Be Opened.");
    return;
  }
  EDITSTREAM stream;
  // The cookie points to a local, so the file stays open until StreamIn returns.
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  stream.pfnCallback = StreamInCallback;
  m_edtText.StreamIn(SF_TEXT, stream);
  file.Close();
}

DWORD CFileView::StreamInCallback(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<CFile*>(dwCookie);
  *pcb = cb > 0 ? static_cast<LONG>(file->Read(pbBuff, static_cast<UINT>(cb))) : 0;
  return 0;
}
