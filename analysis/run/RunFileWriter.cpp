/*
 * Writes the files of a run to temporary files held in one FileSet and turns each failure into a
 * report. An entry is opened, written and closed, and PlaceAll comes last, once for the whole set.
 * Failures of single files go through Failed, which looks at the cancel flag first, so a cancelled
 * run is reported as such whatever error it caused.
 */
#include "analysis/run/RunFileWriter.h"

#include <cerrno>

#include "analysis/result/ResultPathProblem.h"
#include "analysis/run/RunChecks.h"

// The control is kept by reference and must outlive the writer; the set gets the same cancel flag.
RunFileWriter::RunFileWriter(ResultFileSystem& files, const RunControl& control)
    : control_(control), set_(files, control.cancel) {}

RunReport RunFileWriter::Failed(const std::string& problem) const {
  if (control_.Cancelled()) return RefusalOf(SemivariogramStatus::kCancelled);
  RunReport report;
  report.outcome = RunOutcome::kCannotWrite;
  report.message = CannotWriteMessage(problem);
  return report;
}

RunReport RunFileWriter::Failed(const CString& path, bool first, int error) const {
  return Failed(first ? WriteProblem(error) : WriteProblem(error, path));
}

std::optional<RunReport> RunFileWriter::Open(const CString& path, bool first, int& entry) {
  entry = set_.Add(path);
  if (set_.File(entry) != nullptr) return std::nullopt;
  // Saved at once, since the path check that follows may make system calls that change errno.
  const int error = errno;
  const std::string problem = ResultPathProblem(path);
  if (!problem.empty()) return Failed(problem);
  return Failed(path, first, error);
}

std::optional<RunReport> RunFileWriter::Close(int entry, const CString& path, bool first) {
  if (set_.Close(entry)) return std::nullopt;
  return Failed(path, first, errno);
}

std::optional<RunReport> RunFileWriter::Write(const CString& path, bool first,
                                              const std::function<bool(std::FILE*)>& content) {
  int entry = -1;
  if (std::optional<RunReport> problem = Open(path, first, entry)) return problem;
  const bool written = content(set_.File(entry));
  // Taken before Close, which can overwrite errno. The entry is closed even when the content
  // failed, and the earlier write error is then the one reported.
  const int error = errno;
  std::optional<RunReport> closed = Close(entry, path, first);
  if (!written) return Failed(path, first, error);
  return closed;
}

// `paths` serves the report only, and the caller keeps it in step with the entries. Paths a and b
// give "Output:a", a line break, then "Output:b".
RunReport RunFileWriter::PlaceAll(const std::vector<CString>& paths) {
  const Replacement placed = set_.PlaceAll();
  switch (placed.outcome) {
    case ReplaceOutcome::kReplaced:
      break;
    case ReplaceOutcome::kCancelled:
      return RefusalOf(SemivariogramStatus::kCancelled);
    case ReplaceOutcome::kCannotWrite:
      return Failed(placed.problem);
  }
  RunReport written;
  written.outcome = RunOutcome::kWritten;
  written.written = paths;
  for (size_t f = 0; f < paths.size(); ++f) {
    if (f > 0) written.message += "\n";
    written.message += "Output:" + paths[f];
  }
  return written;
}
