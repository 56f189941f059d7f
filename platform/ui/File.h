// CFile: a binary file read in blocks. Standard library only.
#pragma once

#include <cstdio>

#include "platform/ui/WinTypes.h"

class CFile {
 public:
  static constexpr UINT modeRead = 0x0000;

  CFile() = default;
  ~CFile();  // closes the file
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens lpszFileName for reading (modeRead); FALSE when it cannot be
  // opened (missing, a directory, no permission). pError is ignored.
  BOOL Open(const char* lpszFileName, UINT nOpenFlags, void* pError = nullptr);
  // Reads up to nCount bytes into lpBuf; returns how many were read, 0 at
  // the end of the file or on an error.
  UINT Read(void* lpBuf, UINT nCount);
  void Close();

 private:
  std::FILE* m_pFile = nullptr;
};
