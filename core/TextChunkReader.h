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
  explicit TextChunkReader(std::FILE* file, std::size_t chunk_bytes = kDefaultChunkBytes);

  // The next piece of text, valid until the next call. Empty at the end of
  // the file and after a read error (see failed()).
  std::string_view Next();

  // True when reading failed (an I/O error, a directory, ...).
  bool failed() const { return m_bFailed; }
  // The system's error number of the failure (an errno value), once failed().
  int error() const { return m_nError; }

 private:
  std::FILE* m_file;
  std::size_t m_nCapacity;
  std::unique_ptr<char[]> m_buffer;
  bool m_bAtStart = true;
  bool m_bAtEnd = false;
  bool m_bFailed = false;
  int m_nError = 0;
  bool m_bHeldCr = false;  // the last piece ended in CR, kept back to pair it
};
