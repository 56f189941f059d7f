// PointInput: the text of a point file for the loader's two passes, the same
// bytes in both. A regular file is read twice through one open descriptor, a
// piece at a time (memory: one piece), and tells afterwards whether it
// changed meanwhile. Anything else (a pipe, a FIFO, a terminal, a device) can
// be read only once: the first pass keeps its text in memory, up to a bound,
// and the second pass reads that copy. Tests derive from it to change the
// file between the passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LoadError.h"
#include "core/TextChunkReader.h"

class PointInput {
 public:
  // `keepLimit`: the most bytes of text kept of an input that is not a
  // regular file; by default half the machine's memory.
  explicit PointInput(std::size_t keepLimit = DefaultKeepLimit());
  virtual ~PointInput();

  PointInput(const PointInput&) = delete;
  PointInput& operator=(const PointInput&) = delete;

  // Opens `path` and starts the first pass. False, with kCannotOpen in
  // `error`, when it cannot be opened.
  bool Open(const char* path, LoadError& error);

  // The next piece of text of the current pass, CR LF read as LF and a UTF-8
  // byte order mark dropped; valid until the next call. Empty at the end and
  // after a failure (see failed()). Throws std::bad_alloc when the text to
  // keep cannot be stored.
  std::string_view Next();

  // Starts the second pass at the beginning. False, with the reason in
  // `error`, when the file cannot be read again.
  virtual bool Rewind(LoadError& error);

  // True when reading failed, or when an input read once outgrew the limit;
  // error() then tells why (kCannotRead or kInputTooLarge).
  bool failed() const { return error_.code != LoadErrorCode::kNone; }
  const LoadError& error() const { return error_; }

  // Bytes of text held in memory for the second pass.
  std::size_t kept() const { return kept_; }

  // True when the regular file changed since it was opened: its size,
  // modification time or status change time differs, or the path no longer names it. Never for an
  // input read once.
  bool Changed() const;

  // Half the machine's physical memory, or no limit when it is unknown.
  static std::size_t DefaultKeepLimit();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // What tells one state of a regular file from another. The status change
  // time belongs to it because a program can set the modification time back
  // (touch -d) but not that one.
  struct FileState {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
  };
  // The state of the open file `fd`; none when it is not a regular file or
  // the system cannot tell.
  static std::optional<FileState> RegularFileState(int fd);

  std::size_t keepLimit_;
  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::optional<TextChunkReader> reader_;
  FileState opened_;  // the regular file as it was when opened
  bool regular_ = false;
  bool secondPass_ = false;
  LoadError error_;
  // An input read once: its text in the pieces the first pass read, and the
  // next piece for the second pass, which releases each piece it has read.
  std::vector<std::string> pieces_;
  std::size_t kept_ = 0;
  std::size_t nextPiece_ = 0;
};
