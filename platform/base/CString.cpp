/*
 * Printf-style formatting, replacing, searching and slicing over one std::string, m_str, with int
 * positions and -1 for "not found". Formatting and substring replacement build their result in a
 * separate buffer before m_str changes, while the character replacement edits in place. The
 * slicing methods clamp out-of-range arguments instead of failing and return new strings.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  va_list probe;
  // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and `args` stays
  // usable for a second pass.
  va_copy(probe, args);
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, format, probe);
  va_end(probe);
  if (needed < 0) {
    m_str.clear();
    return;
  }
  // `needed` leaves out the terminating NUL: 255 characters fit in `small`, 256 need the second
  // pass.
  if (static_cast<size_t>(needed) < sizeof small) {
    m_str.assign(small, static_cast<size_t>(needed));
    return;
  }
  std::string out(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(needed));
  m_str = std::move(out);
}

// Matches are taken left to right without overlap, and inserted text is not searched again: "aa"
// to "b" turns "aaa" into "ba" and returns 1. A null `to` deletes the matches.
int CString::Replace(const char* from, const char* to) {
  const size_t fromLen = from ? std::strlen(from) : 0;
  if (fromLen == 0) return 0;
  const std::string_view replacement = to ? to : "";
  std::string out;
  int count = 0;
  size_t pos = 0;
  for (size_t hit; (hit = m_str.find(from, pos, fromLen)) != std::string::npos; pos = hit + fromLen) {
    out.append(m_str, pos, hit - pos);
    out.append(replacement);
    ++count;
  }
  if (count == 0) return 0;
  out.append(m_str, pos, std::string::npos);
  m_str = std::move(out);
  return count;
}

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& ch : m_str) {
    if (ch == from) {
      ch = to;
      ++count;
    }
  }
  return count;
}

int CString::Find(const char* sub, int start) const {
  // `start` may equal the length, where an empty `sub` is still found.
  if (start < 0 || start > GetLength() || sub == nullptr) return -1;
  const size_t hit = m_str.find(sub, static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t hit = m_str.find(ch, static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const {
  const size_t hit = m_str.rfind(ch);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // `first` is clamped before `count`, so the upper bound below cannot be negative: Mid(3, 10) of
  // "hello" gives "lo".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Compare(const char* other) const { return m_str.compare(other ? other : ""); }
