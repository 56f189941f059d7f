/*
 * Writes through a TempFile and moves it to its path only after the write, the close and a last
 * look at the cancel flag have succeeded. A failed open or write looks at that flag before it
 * reports an error, since a cancel can itself cause the failure.
 */
#include "analysis/result/FileReplacement.h"

#include <cerrno>

#include "analysis/result/ResultPathProblem.h"
#include "analysis/result/TempFile.h"

namespace {

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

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
    // Saved at once, as the calls below may change errno.
    const int error = errno;
    if (IsSet(cancel)) return {ReplaceOutcome::kCancelled};
    const std::string pathProblem = ResultPathProblem(path);
    return {ReplaceOutcome::kCannotWrite, pathProblem.empty() ? WriteProblem(error) : pathProblem};
  }
  bool ok = write(temp.file());
  int error = errno;
  // The close runs even after a failed write, whose error is then kept. Buffered bytes may meet a
  // full disk only here, turning a successful write into a failure.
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
