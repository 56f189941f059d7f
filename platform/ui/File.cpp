/*
 * Reads files through C stdio. Open first closes the file held before, so one object can read
 * several files in turn.
 */
#include "platform/ui/File.h"

#include <sys/stat.h>

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, void* /*pError*/) {
  Close();
  if (lpszFileName == nullptr || nOpenFlags != modeRead) return FALSE;
  // fopen succeeds on a directory; reading it would then fail at once.
  struct stat info;
  if (stat(lpszFileName, &info) != 0 || S_ISDIR(info.st_mode)) return FALSE;
  m_pFile = std::fopen(lpszFileName, "rb");
  return m_pFile != nullptr;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (m_pFile == nullptr || lpBuf == nullptr) return 0;
  return static_cast<UINT>(std::fread(lpBuf, 1, nCount, m_pFile));
}

void CFile::Close() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
  // Cleared so that a second Close, such as the destructor's, does nothing.
  m_pFile = nullptr;
}
