// CFileDialog: the file-open or file-save dialog, through the UI responder.
// The filter has the form "DataFile(*.txt)|*.txt||": pairs of a shown name
// and its patterns (separated by ';'), each part ended by '|'.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

class CWnd;

class CFileDialog {
 public:
  // lpszFileName is the name the dialog suggests. Given with a folder, the
  // name alone is suggested and the dialog opens in that folder if it
  // exists (else where GetFileDialogStartFolder says).
  CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr,
              const char* lpszFileName = nullptr,
              DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
              const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

  // Asks for a file; IDOK with the path stored, or IDCANCEL.
  int DoModal();

  CString GetPathName() const { return m_strPathName; }  // full path

 private:
  BOOL m_bOpenFileDialog;
  CString m_strDefExt;
  CString m_strFileName;
  DWORD m_dwFlags;
  CString m_strFilter;
  CWnd* m_pParentWnd;
  CString m_strPathName;
};

// The folder a file dialog opens in: the folder of the file last chosen in
// one while it still exists, otherwise the user's home folder. Never the
// working folder, which for a program started from a desktop menu may be any.
CString GetFileDialogStartFolder();
// Forgets the file last chosen: the next dialog opens in the home folder,
// as the first one of the process does (tests).
void ResetFileDialogStartFolder();

// The filter's entries as toolkit name filters, "Name (*.a *.b)": each
// shown name followed by its patterns. Empty for an empty filter. The
// dialog shows only the names, as written ("DataFile(*.txt)").
std::vector<CString> FileFilterToNameFilters(const char* lpszFilter);
