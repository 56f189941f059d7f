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
  bool failed() const { return m_error.code != LoadErrorCode::kNone; }
  const LoadError& error() const { return m_error; }

  // Bytes of text held in memory for the second pass.
  std::size_t kept() const { return m_nKept; }

  // True when the regular file changed since it was opened: its size or
  // modification time differs, or the path no longer names it. Never for an
  // input read once.
  bool Changed() const;

  // Half the machine's physical memory, or no limit when it is unknown.
  static std::size_t DefaultKeepLimit();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // What tells one state of a regular file from another.
  struct FileState {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
  };
  // The state of the open file `fd`; none when it is not a regular file or
  // the system cannot tell.
  static std::optional<FileState> RegularFileState(int fd);

  std::size_t m_nKeepLimit;
  std::string m_path;
  std::unique_ptr<std::FILE, FileCloser> m_file;
  std::optional<TextChunkReader> m_reader;
  FileState m_opened;  // the regular file as it was when opened
  bool m_bRegular = false;
  bool m_bSecondPass = false;
  LoadError m_error;
  // An input read once: its text in the pieces the first pass read, and the
  // next piece for the second pass, which releases each piece it has read.
  std::vector<std::string> m_pieces;
  std::size_t m_nKept = 0;
  std::size_t m_nNextPiece = 0;
};
