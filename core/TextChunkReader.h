// TextChunkReader: reads an open file in fixed-size pieces as text: every
// CR LF pair becomes one LF (also across piece boundaries) and a UTF-8 byte
// order mark at the very start is dropped. Memory: one buffer of the chunk
// size, whatever the file or line length.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

class TextChunkReader {
 public:
  static constexpr std::size_t kDefaultChunkBytes = std::size_t{1} << 20;

  // Reads from `file`, which the caller keeps open and owns. Chunks below
  // 4 bytes are raised to 4. Throws std::bad_alloc when the buffer cannot
  // be allocated.
  explicit TextChunkReader(std::FILE* file, std::size_t chunkBytes = kDefaultChunkBytes);

  // The next piece of text, valid until the next call. Empty at the end of
  // the file and after a read error (see failed()).
  std::string_view Next();

  // True when reading failed (an I/O error, a directory, ...).
  bool failed() const { return failed_; }
  // The system's error number of the failure (an errno value), once failed().
  int error() const { return error_; }

 private:
  std::FILE* file_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  bool atStart_ = true;
  bool atEnd_ = false;
  bool failed_ = false;
  int error_ = 0;
  bool heldCr_ = false;  // the last piece ended in CR, kept back to pair it
};
