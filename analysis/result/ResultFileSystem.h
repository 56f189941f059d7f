// The file operations through which a run puts its result file in place: a
// new temporary file beside the result, written through a FILE*, closed and
// renamed over the result path. A result path that is a symbolic link is
// followed: the temporary file goes beside the file the links end at and
// replaces that file, so the link stays a link. A result path that names
// something other than a regular file (a device, a FIFO), or one of the
// process's own open descriptors (/dev/stdout, /dev/fd/N, or the very file
// standard output or error is open on), is written in place through
// InPlaceOutput, since replacing it would lose what the stream holds. A replaced result keeps
// its permission bits, and its owner and group where the process may set
// them. The default uses the C library and POSIX; tests derive from it to
// fail any step on purpose (a FILE* from fopencookie that fails its writes
// stands in for a full disk).
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "platform/base/CString.h"

class ResultFileSystem {
 public:
  virtual ~ResultFileSystem() = default;

  // True when `path` may be written: nothing is there (a link to nothing
  // included), or a regular file that can be opened for writing, or a
  // device or FIFO that may be written. Changes nothing and never waits.
  virtual bool CanReplace(const CString& path);
  // Creates a new empty file beside the file `resultPath` leads to, under a
  // name no other file has, opened for writing and given the permission
  // bits, owner and group of the result it will replace; stores its path in
  // `tempPath`. For a result written in place, opens `resultPath` itself
  // (a FIFO waits for a reader) and leaves `tempPath` empty. Returns null on
  // failure. The caller closes it with Close.
  virtual std::FILE* CreateTemp(const CString& resultPath, CString& tempPath);
  // Flushes and closes; false when a buffered write or the close failed.
  virtual bool Close(std::FILE* file);
  // Replaces the file `to` leads to by `from` in one step; false on failure
  // (nothing changed). An empty `from` (a result written in place) has
  // nothing to rename: true.
  virtual bool Rename(const CString& from, const CString& to);
  // Deletes the file at `path`, ignoring failure.
  virtual void Remove(const CString& path);
  // Keeps the file `path` leads to under a second name beside it (a hard
  // link, or a copy where the file system has no links), so that a rename
  // over it can be undone by renaming `asidePath` back; `asidePath` is left
  // empty when there is no regular file to keep (nothing there, or a path
  // written in place). False (errno says why) when it could not be kept.
  virtual bool SetAside(const CString& path, CString& asidePath);
  // True when the folder of the file `resultPath` leads to lets this process
  // create files in it, as far as its permissions tell, and lets it replace
  // the file there (a sticky folder lets only the owners replace others'
  // files); always true for a result written in place. Changes nothing.
  virtual bool CanCreateBeside(const CString& resultPath);

  // The run's cancel flag, for the time of a run: a result written in place
  // stops waiting for a reader or a full pipe once it is set. Null: waits on.
  void StopWaitingOn(const std::atomic<bool>* cancel) { cancel_ = cancel; }

 private:
  const std::atomic<bool>* cancel_ = nullptr;
};

// The file the symbolic links of `resultPath` end at (the path itself when
// it is no link).
std::filesystem::path ResultFileLeadsTo(const CString& resultPath);

// The process's default: real files through the C library.
ResultFileSystem& DefaultResultFileSystem();
