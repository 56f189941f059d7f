// Puts a new file in place the way a run puts its result file: written to a
// temporary file beside the one it replaces, closed, and renamed over it
// only once complete (or written where it stands, for standard output, a
// device or a FIFO); on any failure the old file stays as it was and the
// temporary file goes. For files written beside a run's result, such as its
// semivariogram map.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "analysis/result/ResultFileSystem.h"
#include "platform/base/CString.h"

enum class ReplaceOutcome {
  kReplaced,     // the complete new file is in place
  kCannotWrite,  // nothing changed; `problem` says why
  kCancelled,    // the cancel flag was set before the new file was in place; nothing changed
};

struct Replacement {
  ReplaceOutcome outcome;
  // For CannotWrite, the reason for the second line of "Can Not Generate
  // Output File" (CannotWriteMessage); may be empty.
  std::string problem = {};
};

// What keeps a file from being written at `path` through `files`, checked
// before the work that makes it: nothing when the path may be written, else
// the reason (empty when the file system tells none). Changes nothing.
std::optional<std::string> ReplacementProblem(ResultFileSystem& files, const CString& path);

// Writes the file at `path` through `files` with `write`, which returns false
// as soon as a write fails. Once `*cancel` is set (null: never) the file is
// not put in place, also out of a wait for a FIFO's reader or a full pipe.
Replacement ReplaceFile(ResultFileSystem& files, const CString& path,
                        const std::atomic<bool>* cancel,
                        const std::function<bool(std::FILE*)>& write);
