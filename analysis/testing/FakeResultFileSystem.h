// The one stand-in for the file system of a run in tests: real files through
// the default, except for the step it is told to fail, a hook when the
// temporary file is made, and a count of every step the run asked for.
#pragma once

#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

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
  // The fault hits only the files whose path ends so (a run writes several).
  FakeResultFileSystem(Fault fault, std::string faultedEnding)
      : fault_(fault), faultedEnding_(std::move(faultedEnding)) {}

  // Called once the temporary file is made (e.g. to cancel the run then).
  std::function<void()> onCreateTemp;
  // Every step the run asked for.
  int touched = 0;

  bool CanReplace(const CString& path) override {
    ++touched;
    return !Hits(Fault::kCannotReplace, path) && ResultFileSystem::CanReplace(path);
  }
  bool CanCreateBeside(const CString& resultPath) override {
    ++touched;
    return !Hits(Fault::kCannotCreateBeside, resultPath) &&
           ResultFileSystem::CanCreateBeside(resultPath);
  }
  std::FILE* CreateTemp(const CString& resultPath, CString& tempPath) override {
    ++touched;
    if (Hits(Fault::kCreateTemp, resultPath)) {
      errno = EACCES;
      return nullptr;
    }
    std::FILE* file = ResultFileSystem::CreateTemp(resultPath, tempPath);
    if (onCreateTemp) onCreateTemp();
    if (file == nullptr ||
        (!Hits(Fault::kWrite, resultPath) && !Hits(Fault::kBufferedWrite, resultPath))) {
      if (file != nullptr) faultedFiles_[file] = Hits(Fault::kClose, resultPath);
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
    const auto faulted = faultedFiles_.find(file);
    const bool fails = faulted == faultedFiles_.end() || faulted->second;
    if (faulted != faultedFiles_.end()) faultedFiles_.erase(faulted);
    const bool closed = ResultFileSystem::Close(file);
    if (fault_ != Fault::kClose || !fails) return closed;
    errno = EIO;
    return false;
  }
  bool Rename(const CString& from, const CString& to) override {
    ++touched;
    // Renames back to a file set aside are never failed.
    if (!Hits(Fault::kRename, to) || from.str().ends_with(".old")) {
      return ResultFileSystem::Rename(from, to);
    }
    errno = EXDEV;
    return false;
  }
  void Remove(const CString& path) override {
    ++touched;
    ResultFileSystem::Remove(path);
  }
  bool SetAside(const CString& path, CString& asidePath) override {
    ++touched;
    return ResultFileSystem::SetAside(path, asidePath);
  }

 private:
  bool Hits(Fault fault, const CString& path) const {
    return fault_ == fault && (faultedEnding_.empty() || path.str().ends_with(faultedEnding_));
  }

  Fault fault_;
  std::string faultedEnding_;
  // The streams handed out, and whether their close is to fail.
  std::map<std::FILE*, bool> faultedFiles_;
};
