// TextChunkReader: reads an open file in fixed-size pieces as text: every
// CR LF pair becomes one LF (also across piece boundaries) and a UTF-8 byte
// order mark at the very start is dropped. A file whose first line ends in
// a lone CR (followed by neither CR nor LF: old Mac text) has CR line ends:
// then every lone CR becomes LF too. UTF-16 and UTF-32 text are refused.
// Memory: one buffer of the chunk size, whatever the file or line length.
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

  // True when reading failed (an I/O error, a directory, ...), or the file
  // is UTF-16 or UTF-32 text (see utf16(), utf32()).
  bool failed() const { return failed_; }
  // True when the file starts as UTF-16 text does: a UTF-16 byte order mark,
  // or ASCII characters each with a NUL byte. Nothing of it is delivered.
  bool utf16() const { return utf16_; }
  // True when the file starts as UTF-32 text does: a UTF-32 byte order mark,
  // or an ASCII character with three NUL bytes. Nothing of it is delivered.
  bool utf32() const { return utf32_; }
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
  bool utf16_ = false;
  bool utf32_ = false;

  enum class LineEnds { kUnknown, kLf, kCr };
  LineEnds lineEnds_ = LineEnds::kUnknown;
  // The line ends `text` shows by its first CR or LF; unknown while it has
  // none, or ends in a CR and more text is to come.
  static LineEnds FirstLineEnd(std::string_view text, bool atEnd);
};
