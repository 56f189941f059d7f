// The file operations through which a run puts its result file in place: a
// new temporary file in the result's folder, written through a FILE*, closed
// and renamed over the result path. The default uses the C library; tests
// derive from it to fail any step on purpose (a FILE* from fopencookie that
// fails its writes stands in for a full disk).
#pragma once

#include <cstdio>

#include "platform/base/CString.h"

class ResultFileSystem {
 public:
  virtual ~ResultFileSystem() = default;

  // True when `path` may be replaced: it does not exist, or it is a file that
  // can be opened for writing. Changes nothing.
  virtual bool CanReplace(const CString& path);
  // Creates a new empty file in the folder of `resultPath` under a name no
  // other file has, opened for writing; stores its path in `tempPath`.
  // Returns null on failure. The caller closes it with Close.
  virtual std::FILE* CreateTemp(const CString& resultPath, CString& tempPath);
  // Flushes and closes; false when a buffered write or the close failed.
  virtual bool Close(std::FILE* file);
  // Replaces `to` by `from` in one step; false on failure (nothing changed).
  virtual bool Rename(const CString& from, const CString& to);
  // Deletes the file at `path`, ignoring failure.
  virtual void Remove(const CString& path);
  // True when the folder of `resultPath` lets this process create files in
  // it, as far as its permissions tell. Changes nothing.
  virtual bool CanCreateBeside(const CString& resultPath);
};

// The process's default: real files through the C library.
ResultFileSystem& DefaultResultFileSystem();
