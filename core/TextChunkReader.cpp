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

// True when the first bytes of a file are UTF-16: a byte order mark of
// either order, or two ASCII characters each with its NUL byte.
bool LooksLikeUtf16(const unsigned char* start, std::size_t size) {
  if (size >= 2 &&
      ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
    return true;
  if (size < 4) return false;
  const bool littleEndian = start[0] != 0 && start[1] == 0 && start[2] != 0 && start[3] == 0;
  const bool bigEndian = start[0] == 0 && start[1] != 0 && start[2] == 0 && start[3] != 0;
  return littleEndian || bigEndian;
}

// True when the first bytes of a file are UTF-32: a byte order mark of
// either order, or an ASCII character with its three NUL bytes. Asked
// before LooksLikeUtf16, whose little-endian mark begins UTF-32's.
bool LooksLikeUtf32(const unsigned char* start, std::size_t size) {
  if (size < 4) return false;
  const bool littleEndian = start[0] != 0 && start[1] == 0 && start[2] == 0 && start[3] == 0;
  const bool bigEndian = start[0] == 0 && start[1] == 0 && start[2] == 0 && start[3] != 0;
  const bool littleMark = start[0] == 0xFF && start[1] == 0xFE && start[2] == 0 && start[3] == 0;
  const bool bigMark = start[0] == 0 && start[1] == 0 && start[2] == 0xFE && start[3] == 0xFF;
  return littleEndian || bigEndian || littleMark || bigMark;
}

}  // namespace

TextChunkReader::LineEnds TextChunkReader::FirstLineEnd(std::string_view text, bool atEnd) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return LineEnds::kUnknown;
  if (text[end] == '\n') return LineEnds::kLf;
  if (end + 1 == text.size()) return atEnd ? LineEnds::kLf : LineEnds::kUnknown;
  // A CR before CR is no clear sign; the ordinary reading stays.
  return text[end + 1] == '\n' || text[end + 1] == '\r' ? LineEnds::kLf : LineEnds::kCr;
}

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
      const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
      if (LooksLikeUtf32(bytes, size)) {
        failed_ = utf32_ = true;
        atEnd_ = true;
        return {};
      }
      if (LooksLikeUtf16(bytes, size)) {
        failed_ = utf16_ = true;
        atEnd_ = true;
        return {};
      }
      if (size >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0) start = 3;
    }
    if (lineEnds_ == LineEnds::kUnknown) {
      lineEnds_ = FirstLineEnd(std::string_view(buffer + start, size - start), atEnd_);
    }
    if (!atEnd_ && size > start && buffer[size - 1] == '\r') {
      heldCr_ = true;
      --size;
    }
    size = start + FoldCrLf(buffer + start, size - start);
    if (lineEnds_ == LineEnds::kCr) std::replace(buffer + start, buffer + size, '\r', '\n');
    if (size > start) return std::string_view(buffer + start, size - start);
  }
  return {};
}
