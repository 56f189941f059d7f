// The files of one run, put in place together. Each is written to a
// temporary file beside the one it replaces (or in place, for standard
// output, a device or a FIFO: ResultFileSystem.h); once every one is
// complete they are renamed into place, and should a rename fail, those
// already renamed are turned back. So after a run either every file is new,
// or every file is as it was before: a failure or a cancel never leaves a
// set half old and half new.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/result/FileReplacement.h"
#include "analysis/result/ResultFileSystem.h"
#include "platform/base/CString.h"

class TempFile;

class FileSet {
 public:
  // Once `*cancel` is set (null: never), a wait for a FIFO's reader or a
  // full pipe ends and PlaceAll places nothing.
  FileSet(ResultFileSystem& files, const std::atomic<bool>* cancel);
  // Removes every temporary file that was not placed.
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Opens the temporary file that will replace `path`; returns its entry,
  // whose file() is null (errno says why) when it could not be made.
  int Add(const CString& path);
  std::FILE* File(int entry) const;
  // The temporary file's own path, for writers that open files by name (it
  // exists, empty, until they overwrite it); empty for a path written in
  // place.
  const CString& TempPath(int entry) const;
  // Closes the entry's stream (a writer that wrote by name leaves it
  // closed); false with errno when a buffered write or the close failed.
  bool Close(int entry);

  // Puts every entry in place, in the order added, or none: CannotWrite
  // names the path that failed; Cancelled when the cancel flag is set.
  // Every entry must have been closed.
  Replacement PlaceAll();

  // The first path that cannot be written now, with the reason; checked
  // before the work that makes the files. Changes nothing.
  static std::optional<std::string> ProblemOf(ResultFileSystem& files,
                                              const std::vector<CString>& paths);

 private:
  struct Entry;

  ResultFileSystem& files_;
  const std::atomic<bool>* cancel_;
  std::vector<std::unique_ptr<Entry>> entries_;
};
