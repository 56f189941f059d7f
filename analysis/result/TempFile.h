// The temporary file a new result is written to beside the file it will
// replace: removed when it goes out of scope unless it has been renamed into
// place. For a path written where it stands (standard output, a device, a
// FIFO) the file system hands out that stream instead, and the rename does
// nothing (ResultFileSystem.h).
#pragma once

#include <atomic>
#include <cstdio>

#include "analysis/result/ResultFileSystem.h"
#include "platform/base/CString.h"

class TempFile {
 public:
  // Once `*cancel` is set (null: never), a wait for a FIFO's reader or a
  // full pipe ends.
  TempFile(ResultFileSystem& files, const CString& path, const std::atomic<bool>* cancel)
      : files_(files) {
    files_.StopWaitingOn(cancel);
    file_ = files_.CreateTemp(path, tempPath_);
  }
  ~TempFile() {
    if (file_ != nullptr) files_.Close(file_);
    if (!kept_ && !tempPath_.IsEmpty()) files_.Remove(tempPath_);
    files_.StopWaitingOn(nullptr);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Null when it could not be made (errno says why).
  std::FILE* file() const { return file_; }
  // Closes the file; false when a buffered write or the close failed.
  bool Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    return files_.Close(file);
  }
  // Renames the closed file over `path`.
  bool MoveTo(const CString& path) {
    kept_ = files_.Rename(tempPath_, path);
    return kept_;
  }

 private:
  ResultFileSystem& files_;
  std::FILE* file_ = nullptr;
  CString tempPath_;
  bool kept_ = false;
};
