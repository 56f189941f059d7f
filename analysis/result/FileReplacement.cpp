#include "analysis/result/FileReplacement.h"

#include <cerrno>

#include "analysis/result/ResultPathProblem.h"

namespace {

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// The temporary file: removed when it goes out of scope unless it has been
// renamed into place.
class TempFile {
 public:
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

  std::FILE* file() const { return file_; }
  // Closes the file; false when a buffered write or the close failed.
  bool Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    return files_.Close(file);
  }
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

}  // namespace

std::optional<std::string> ReplacementProblem(ResultFileSystem& files, const CString& path) {
  if (files.CanReplace(path) && files.CanCreateBeside(path)) return std::nullopt;
  return ResultPathProblem(path);
}

Replacement ReplaceFile(ResultFileSystem& files, const CString& path,
                        const std::atomic<bool>* cancel,
                        const std::function<bool(std::FILE*)>& write) {
  const std::optional<std::string> problem = ReplacementProblem(files, path);
  if (problem) return {ReplaceOutcome::kCannotWrite, *problem};
  if (IsSet(cancel)) return {ReplaceOutcome::kCancelled};
  TempFile temp(files, path, cancel);
  if (temp.file() == nullptr) {
    const int error = errno;
    if (IsSet(cancel)) return {ReplaceOutcome::kCancelled};
    const std::string pathProblem = ResultPathProblem(path);
    return {ReplaceOutcome::kCannotWrite, pathProblem.empty() ? WriteProblem(error) : pathProblem};
  }
  bool ok = write(temp.file());
  int error = errno;
  if (!temp.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    if (IsSet(cancel)) return {ReplaceOutcome::kCancelled};
    return {ReplaceOutcome::kCannotWrite, WriteProblem(error)};
  }
  // The last moment a cancel keeps the previous file.
  if (IsSet(cancel)) return {ReplaceOutcome::kCancelled};
  if (!temp.MoveTo(path)) return {ReplaceOutcome::kCannotWrite, RenameProblem(errno)};
  return {ReplaceOutcome::kReplaced};
}
