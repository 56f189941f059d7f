// The one stand-in for the file system of a run in tests: real files through
// the default, except for the step it is told to fail, a hook when the
// temporary file is made, and a count of every step the run asked for.
#pragma once

#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "analysis/result/ResultFileSystem.h"

class FakeResultFileSystem : public ResultFileSystem {
 public:
  enum class Fault {
    kNone,
    kCannotReplace,       // CanReplace says no
    kCannotCreateBeside,  // CanCreateBeside says no, as a folder that takes no new files
    kCreateTemp,          // no temporary file, as a read-only folder refuses it (EACCES)
    kBufferedWrite,       // every write fails as on a full disk, buffered
    kWrite,               // the same, unbuffered: the first write fails at once
    kClose,               // the close fails (EIO)
    kRename,              // the rename fails (EXDEV)
  };

  explicit FakeResultFileSystem(Fault fault = Fault::kNone) : fault_(fault) {}

  // Called once the temporary file is made (e.g. to cancel the run then).
  std::function<void()> onCreateTemp;
  // Every step the run asked for.
  int touched = 0;

  bool CanReplace(const CString& path) override {
    ++touched;
    return fault_ != Fault::kCannotReplace && ResultFileSystem::CanReplace(path);
  }
  bool CanCreateBeside(const CString& resultPath) override {
    ++touched;
    return fault_ != Fault::kCannotCreateBeside && ResultFileSystem::CanCreateBeside(resultPath);
  }
  std::FILE* CreateTemp(const CString& resultPath, CString& tempPath) override {
    ++touched;
    if (fault_ == Fault::kCreateTemp) {
      errno = EACCES;
      return nullptr;
    }
    std::FILE* file = ResultFileSystem::CreateTemp(resultPath, tempPath);
    if (onCreateTemp) onCreateTemp();
    if (file == nullptr || (fault_ != Fault::kWrite && fault_ != Fault::kBufferedWrite)) {
      return file;
    }
    // The temporary file stays on disk; what is written goes to a stream
    // whose every write fails as on a full disk.
    std::fclose(file);
    cookie_io_functions_t io = {};
    io.write = [](void*, const char*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    };
    std::FILE* full = fopencookie(nullptr, "w", io);
    if (fault_ == Fault::kWrite) std::setvbuf(full, nullptr, _IONBF, 0);
    return full;
  }
  bool Close(std::FILE* file) override {
    ++touched;
    const bool closed = ResultFileSystem::Close(file);
    if (fault_ != Fault::kClose) return closed;
    errno = EIO;
    return false;
  }
  bool Rename(const CString& from, const CString& to) override {
    ++touched;
    if (fault_ != Fault::kRename) return ResultFileSystem::Rename(from, to);
    errno = EXDEV;
    return false;
  }
  void Remove(const CString& path) override {
    ++touched;
    ResultFileSystem::Remove(path);
  }

 private:
  Fault fault_;
};
