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

TextChunkReader::TextChunkReader(std::FILE* file, std::size_t chunkBytes)
    : file_(file), capacity_(std::max<std::size_t>(chunkBytes, 4)), buffer_(new char[capacity_]) {}

std::string_view TextChunkReader::Next() {
  char* const buffer = buffer_.get();
  while (!atEnd_) {
    std::size_t size = 0;
    if (heldCr_) {
      buffer[size++] = '\r';
      heldCr_ = false;
    }
    const std::size_t wanted = capacity_ - size;
    errno = 0;
    const std::size_t got = std::fread(buffer + size, 1, wanted, file_);
    size += got;
    if (got < wanted) {
      atEnd_ = true;
      if (std::ferror(file_)) {
        failed_ = true;
        error_ = errno != 0 ? errno : EIO;
        return {};
      }
    }
    std::size_t start = 0;
    if (atStart_) {
      atStart_ = false;
      if (size >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0) start = 3;
    }
    if (!atEnd_ && size > start && buffer[size - 1] == '\r') {
      heldCr_ = true;
      --size;
    }
    size = start + FoldCrLf(buffer + start, size - start);
    if (size > start) return std::string_view(buffer + start, size - start);
  }
  return {};
}
