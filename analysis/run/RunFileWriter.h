// The files of one run as it writes them: each into its temporary file of
// one FileSet (FileSet.h), with the run's words for what failed, and then
// all put in place together.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/input/RunControl.h"
#include "analysis/result/FileSet.h"
#include "analysis/run/RunReport.h"
#include "platform/base/CString.h"

class RunFileWriter {
 public:
  RunFileWriter(ResultFileSystem& files, const RunControl& control);

  // Opens the temporary file of `path` for a writer that writes as it goes;
  // the entry, or the report of why it cannot be made. `first`: the run's
  // result, whose failures keep their own words.
  std::optional<RunReport> Open(const CString& path, bool first, int& entry);
  std::FILE* File(int entry) const { return set_.File(entry); }
  const CString& TempPath(int entry) const { return set_.TempPath(entry); }
  // Closes the entry: the report when a buffered write or the close failed.
  std::optional<RunReport> Close(int entry, const CString& path, bool first);

  // Opens, writes with `content` (false as soon as a write fails) and closes.
  std::optional<RunReport> Write(const CString& path, bool first,
                                 const std::function<bool(std::FILE*)>& content);

  // The report of a write that failed with `error` (errno) on `path`, or of
  // a cancel where the cancel flag is set: a cancel that ends a wait for a
  // FIFO's reader or a full pipe is a cancel, not a write error.
  RunReport Failed(const CString& path, bool first, int error) const;
  RunReport Failed(const std::string& problem) const;

  // Puts every file in place; the written report ("Output:" + each of
  // `paths`), or why nothing was.
  RunReport PlaceAll(const std::vector<CString>& paths);

 private:
  const RunControl& control_;
  FileSet set_;
};
