#include "core/RowParser.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace {

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }
bool EndsField(char ch) { return IsSeparator(ch) || ch == '\n'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// White space that may lead a field (the separators never do).
bool IsLeadingSpace(char ch) { return ch == '\v' || ch == '\f' || ch == '\r'; }

// std::from_chars looks at most this many bytes past the end of the number
// it returns ("e+" and the byte after them), so a number that ends closer
// than this to the end of the piece might go on in the next one.
constexpr std::ptrdiff_t kLookahead = 3;

}  // namespace

RowParser::RowParser(double* data, double* max, double* min, int rows, int cols, int skip_lines)
    : m_pData(data),
      m_pMax(max),
      m_pMin(min),
      m_nRows(rows),
      m_nCols(cols),
      m_nSkipLines(skip_lines),
      m_state(skip_lines > 0 ? State::kSkipLine : State::kBetween) {}

void RowParser::Store(double value) {
  if (m_nCol >= m_nCols) return;
  const std::size_t c = static_cast<std::size_t>(m_nCol);
  m_pData[static_cast<std::size_t>(m_nRow) * static_cast<std::size_t>(m_nCols) + c] = value;
  if (m_nRow == 0) {
    m_pMax[c] = value;
    m_pMin[c] = value;
  } else {
    if (!(m_pMax[c] > value)) m_pMax[c] = value;
    if (!(m_pMin[c] < value)) m_pMin[c] = value;
  }
  ++m_nCol;
}

void RowParser::EndRow() {
  ++m_nRow;
  m_nCol = 0;
  m_state = State::kBetween;
}

const char* RowParser::ReadFieldFast(const char* p, const char* end) {
  const char* digits = p;
  if (*digits == '+' || *digits == '-') ++digits;
  if (end - digits < kLookahead) return nullptr;
  if (!IsDigit(*digits) && *digits != '.') {
    if (digits == p && IsLeadingSpace(*p)) return nullptr;
    Store(0.0);  // no number: a name, inf, nan, a lone sign, ...
    return digits;
  }
  // std::from_chars takes '-' but not '+'; the first byte after the sign is
  // a digit or a point, so it never reads inf, nan or hexadecimal forms.
  double value = 0.0;
  const std::from_chars_result parsed = std::from_chars(*p == '+' ? digits : p, end, value);
  if (end - parsed.ptr < kLookahead) return nullptr;
  if (parsed.ec == std::errc()) {
    if (*parsed.ptr == 'd' || *parsed.ptr == 'D') return nullptr;  // Fortran exponent
    Store(value);
    return parsed.ptr;
  }
  if (parsed.ec == std::errc::invalid_argument) {  // a point without digits
    Store(0.0);
    return digits;
  }
  return nullptr;  // out of range: the scanner tells overflow from underflow
}

bool RowParser::Feed(std::string_view piece) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  while (p < end && !full()) {
    switch (m_state) {
      case State::kSkipLine: {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr) return true;
        p = static_cast<const char*>(lf) + 1;
        if (--m_nSkipLines == 0) m_state = State::kBetween;
        break;
      }
      case State::kBetween: {
        while (p < end && IsSeparator(*p)) ++p;
        if (p == end) break;
        if (*p == '\n') {  // after separators the line end is a field of its own
          Store(0.0);
          EndRow();
          ++p;
          break;
        }
        m_state = State::kFieldTail;
        if (m_nCol >= m_nCols) break;  // fields beyond the last column are ignored
        if (const char* rest = ReadFieldFast(p, end)) {
          p = rest;
          break;
        }
        m_scanner.Reset();
        m_state = State::kInNumber;
        break;
      }
      case State::kInNumber: {
        p = m_scanner.Feed(p, end);
        if (!m_scanner.done()) break;
        double value = 0.0;
        if (!m_scanner.Value(&value)) return false;
        Store(value);
        m_state = State::kFieldTail;
        break;
      }
      case State::kFieldTail:
        while (p < end && !EndsField(*p)) ++p;
        if (p == end) break;
        if (*p == '\n') {
          EndRow();
        } else {
          m_state = State::kBetween;
        }
        ++p;
        break;
    }
  }
  return true;
}

bool RowParser::Finish() {
  if (m_state != State::kInNumber || full()) return true;
  double value = 0.0;
  if (!m_scanner.Value(&value)) return false;
  Store(value);
  m_state = State::kFieldTail;
  return true;
}
