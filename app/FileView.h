// CFileView: the file viewer, a modal dialog (template 104, caption
// "Notepad") that lists a point file and its result file in a sorted combo
// box and shows the chosen one as read-only plain text.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RichEditCtrl.h"

class CFileView : public CDialog {
 public:
  // strPath: the point file; the result path is derived from it.
  explicit CFileView(CWnd* pParent = nullptr, CString strPath = CString());
  ~CFileView() override;

  // The read callback of the text stream: reads up to cb bytes from the
  // CFile given as cookie into pbBuff, stores the count in *pcb (0 at the
  // end) and returns 0.
  static DWORD StreamInCallback(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

  CComboBox m_cmbFiles;     // 1052
  CRichEditCtrl m_edtText;  // 1017
  CString m_strPath;        // the point file; the result file once shown

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Lists both paths, sets the caption and shows the second entry.
  BOOL OnInitDialog() override;

  // Shows the file of the selected entry. One that cannot be opened gives
  // the box "File Can Not Be Opened." and leaves the text as it was.
  afx_msg void OnSelChangeFiles();

  DECLARE_MESSAGE_MAP()
};
