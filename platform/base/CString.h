// CString: the application's 8-bit string, a value type over std::string.
// Indices are 0-based character positions; "not found" is -1.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_str(text ? text : "") {}  // NOLINT: implicit, like a C string
  CString(const std::string& text) : m_str(text) {}       // NOLINT
  CString(std::string&& text) : m_str(std::move(text)) {} // NOLINT
  CString(std::string_view text) : m_str(text) {}         // NOLINT
  CString(char ch, int repeat = 1) : m_str(repeat > 0 ? repeat : 0, ch) {}

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char GetAt(int index) const { return m_str[static_cast<size_t>(index)]; }
  char operator[](int index) const { return GetAt(index); }

  // The text, NUL-terminated; valid until the string is next changed.
  operator const char*() const { return m_str.c_str(); }  // NOLINT
  const char* GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  // Replaces the content by printf-style output. Any length.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

  // Replaces every non-overlapping occurrence of `from`, scanning left to
  // right, exact case. Returns the number of replacements.
  int Replace(const char* from, const char* to);
  int Replace(char from, char to);

  // First occurrence at or after `start`, or -1.
  int Find(const char* sub, int start = 0) const;
  int Find(char ch, int start = 0) const;
  // Last occurrence of `ch`, or -1.
  int ReverseFind(char ch) const;

  // Substrings; counts are clamped to the string, negative counts give "".
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  int Compare(const char* other) const;

  CString& operator+=(const CString& other) {
    m_str += other.m_str;
    return *this;
  }
  CString& operator+=(const char* other) {
    m_str += other ? other : "";
    return *this;
  }
  CString& operator+=(char ch) {
    m_str += ch;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.m_str + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) {
    return CString(std::string(a ? a : "") + b.m_str);
  }
  friend CString operator+(const CString& a, char b) { return CString(a.m_str + b); }

  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
  friend bool operator==(const char* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
  friend bool operator>(const CString& a, const CString& b) { return b < a; }
  friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
  friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

 private:
  std::string m_str;
};
