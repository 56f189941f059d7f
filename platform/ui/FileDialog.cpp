/*
 * Gathers the settings of a file dialog into a request, lets the UI responder show it, and
 * remembers the folder of the chosen file for the whole process. DoModal starts from that folder,
 * prefers an existing one given with the suggested name, and changes the stored path and folder
 * only after a file was chosen. Apart from this, the filter string is cut at each '|' and its
 * parts are joined in pairs.
 */
#include "platform/ui/FileDialog.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "platform/ui/UiResponder.h"
#include "platform/ui/WindowParts.h"

namespace {
// The folder of the file last chosen in a file dialog; empty before.
CString& LastChosenFolder() {
  static CString folder;
  return folder;
}
}  // namespace

CString GetFileDialogStartFolder() {
  const CString& last = LastChosenFolder();
  std::error_code error;
  // With an error code, is_directory returns false for a folder it cannot examine instead of
  // throwing.
  if (!last.IsEmpty() && std::filesystem::is_directory(last.str(), error)) return last;
  return FromQString(QDir::homePath());
}

void ResetFileDialogStartFolder() { LastChosenFolder().Empty(); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                         DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt),
      m_strFileName(lpszFileName),
      m_dwFlags(dwFlags),
      m_strFilter(lpszFilter),
      m_pParentWnd(pParentWnd) {}

int CFileDialog::DoModal() {
  FileDialogRequest request;
  request.open = m_bOpenFileDialog != FALSE;
  request.defaultExt = m_strDefExt;
  request.fileName = m_strFileName;
  request.flags = m_dwFlags;
  request.filter = m_strFilter;
  request.owner = m_pParentWnd;
  request.folder = GetFileDialogStartFolder();
  // A file name with a folder opens the dialog in that folder, if it exists.
  const std::filesystem::path suggested(m_strFileName.str());
  if (suggested.has_parent_path()) {
    std::error_code error;
    if (std::filesystem::is_directory(suggested.parent_path(), error)) {
      request.folder = CString(suggested.parent_path().string());
    }
    request.fileName = CString(suggested.filename().string());
  }
  std::optional<CString> path = GetUiResponder().ShowFileDialog(request);
  // A cancelled dialog leaves the path of an earlier choice in place.
  if (!path || path->IsEmpty()) return IDCANCEL;
  m_strPathName = *path;
  LastChosenFolder() = CString(std::filesystem::path(m_strPathName.str()).parent_path().string());
  return IDOK;
}

std::vector<CString> FileFilterToNameFilters(const char* lpszFilter) {
  std::vector<CString> filters;
  std::vector<CString> parts;
  CString part;
  for (const char* p = lpszFilter ? lpszFilter : ""; *p != '\0'; ++p) {
    if (*p == '|') {
      parts.push_back(part);
      part.Empty();
    } else {
      part += *p;
    }
  }
  if (!part.IsEmpty()) parts.push_back(part);
  // Takes a name and its patterns at a time and ignores a part left without a partner. "All|*.*||"
  // gives the parts "All", "*.*" and an empty one, so the loop ends after one filter.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].IsEmpty() && parts[i + 1].IsEmpty()) break;  // the closing "||"
    CString patterns = parts[i + 1];
    patterns.Replace(';', ' ');
    filters.push_back(parts[i] + " (" + patterns + ")");
  }
  return filters;
}
