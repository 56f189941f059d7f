#include "core/TextChunkReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Turns every CR LF in [text, text + size) into LF, in place. Returns the
// new size.
std::size_t FoldCrLf(char* text, std::size_t size) {
  char* cr = static_cast<char*>(std::memchr(text, '\r', size));
  if (cr == nullptr) return size;
  char* const end = text + size;
  char* out = cr;
  const char* in = cr;
  while (in < end) {
    if (*in == '\r' && in + 1 < end && in[1] == '\n') {
      ++in;  // drop the CR, keep the LF
      continue;
    }
    *out++ = *in++;
  }
  return static_cast<std::size_t>(out - text);
}

}  // namespace

TextChunkReader::TextChunkReader(std::FILE* file, std::size_t chunk_bytes)
    : m_file(file),
      m_nCapacity(std::max<std::size_t>(chunk_bytes, 4)),
      m_buffer(new char[m_nCapacity]) {}

std::string_view TextChunkReader::Next() {
  char* const buffer = m_buffer.get();
  while (!m_bAtEnd) {
    std::size_t size = 0;
    if (m_bHeldCr) {
      buffer[size++] = '\r';
      m_bHeldCr = false;
    }
    const std::size_t wanted = m_nCapacity - size;
    errno = 0;
    const std::size_t got = std::fread(buffer + size, 1, wanted, m_file);
    size += got;
    if (got < wanted) {
      m_bAtEnd = true;
      if (std::ferror(m_file)) {
        m_bFailed = true;
        m_nError = errno != 0 ? errno : EIO;
        return {};
      }
    }
    std::size_t start = 0;
    if (m_bAtStart) {
      m_bAtStart = false;
      if (size >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0) start = 3;
    }
    if (!m_bAtEnd && size > start && buffer[size - 1] == '\r') {
      m_bHeldCr = true;
      --size;
    }
    size = start + FoldCrLf(buffer + start, size - start);
    if (size > start) return std::string_view(buffer + start, size - start);
  }
  return {};
}
