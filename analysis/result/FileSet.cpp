#include "analysis/result/FileSet.h"

#include <cerrno>

#include "analysis/result/ResultPathProblem.h"

struct FileSet::Entry {
  CString path;
  CString tempPath;
  std::FILE* file = nullptr;
  // Set aside before the renames: the previous file, kept under a name of
  // its own until the whole set is in place (empty: no previous file, or
  // none needs keeping).
  CString asidePath;
  bool placed = false;
};

namespace {

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

}  // namespace

FileSet::FileSet(ResultFileSystem& files, const std::atomic<bool>* cancel)
    : files_(files), cancel_(cancel) {
  files_.StopWaitingOn(cancel);
}

FileSet::~FileSet() {
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->file != nullptr) files_.Close(entry->file);
    if (!entry->placed && !entry->tempPath.IsEmpty()) files_.Remove(entry->tempPath);
    if (!entry->asidePath.IsEmpty()) files_.Remove(entry->asidePath);
  }
  files_.StopWaitingOn(nullptr);
}

int FileSet::Add(const CString& path) {
  auto entry = std::make_unique<Entry>();
  entry->path = path;
  entry->file = files_.CreateTemp(path, entry->tempPath);
  const int error = errno;
  entries_.push_back(std::move(entry));
  errno = error;
  return static_cast<int>(entries_.size()) - 1;
}

std::FILE* FileSet::File(int entry) const { return entries_[static_cast<size_t>(entry)]->file; }

const CString& FileSet::TempPath(int entry) const {
  return entries_[static_cast<size_t>(entry)]->tempPath;
}

bool FileSet::Close(int entry) {
  Entry& e = *entries_[static_cast<size_t>(entry)];
  std::FILE* file = e.file;
  e.file = nullptr;
  return file == nullptr || files_.Close(file);
}

Replacement FileSet::PlaceAll() {
  if (IsSet(cancel_)) return {ReplaceOutcome::kCancelled};
  // Every file but the last is set aside first, so that a rename that fails
  // can be undone for the files renamed before it.
  for (size_t i = 0; i + 1 < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.tempPath.IsEmpty()) continue;  // written in place
    if (!files_.SetAside(entry.path, entry.asidePath)) {
      return {ReplaceOutcome::kCannotWrite, RenameProblem(errno, entry.path)};
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (files_.Rename(entry.tempPath, entry.path)) {
      entry.placed = true;
      continue;
    }
    const int error = errno;
    // Back to the previous files, latest first: a file that was there comes
    // back from its aside name, one that was not goes again.
    for (size_t j = i; j-- > 0;) {
      Entry& done = *entries_[j];
      if (done.tempPath.IsEmpty()) continue;
      if (!done.asidePath.IsEmpty()) {
        if (files_.Rename(done.asidePath, done.path)) done.asidePath = CString();
      } else {
        files_.Remove(CString(ResultFileLeadsTo(done.path).string()));
      }
    }
    return {ReplaceOutcome::kCannotWrite,
            entries_.size() == 1 ? RenameProblem(error) : RenameProblem(error, entry.path)};
  }
  return {ReplaceOutcome::kReplaced};
}

std::optional<std::string> FileSet::ProblemOf(ResultFileSystem& files,
                                              const std::vector<CString>& paths) {
  for (const CString& path : paths) {
    if (std::optional<std::string> problem = ReplacementProblem(files, path)) return problem;
  }
  return std::nullopt;
}
