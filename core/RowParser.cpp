#include "core/RowParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

RowParser::RowParser(double* data, double* max, double* min, MissingCells& missing, int rows,
                     int cols, int skip_lines)
    : m_pData(data),
      m_pMax(max),
      m_pMin(min),
      m_missing(missing),
      m_nRows(rows),
      m_nCols(cols),
      m_nSkipLines(skip_lines),
      m_nFirstLine(int64_t{skip_lines} + 1),
      m_state(skip_lines > 0 ? State::kSkipLine : State::kBetween) {
  m_missing.Reset(rows, cols);
  // The first number of a column replaces both, as every later one widens
  // them by the same comparisons.
  for (int c = 0; c < cols; ++c) {
    m_pMax[c] = -HUGE_VAL;
    m_pMin[c] = HUGE_VAL;
  }
  m_fieldText.reserve(MissingCell::kShownBytes + 1);
}

void RowParser::Store(double value) {
  if (m_nCol >= m_nCols) return;
  const std::size_t c = static_cast<std::size_t>(m_nCol);
  m_pData[static_cast<std::size_t>(m_nRow) * static_cast<std::size_t>(m_nCols) + c] = value;
  if (!(m_pMax[c] > value)) m_pMax[c] = value;
  if (!(m_pMin[c] < value)) m_pMin[c] = value;
  ++m_nCol;
}

void RowParser::StoreMissing() {
  m_bKeepText = m_missing.Mark(m_nRow, m_nCol, m_nFirstLine + m_nRow);
  m_nTextCol = m_nCol;
  ++m_nCol;
}

void RowParser::StoreEmptyField() {
  if (m_missing.Mark(m_nRow, m_nCol, m_nFirstLine + m_nRow)) {
    m_missing.SetFirstField(m_nCol, std::string_view(), false);
  }
  ++m_nCol;
}

void RowParser::KeepFieldText(const char* begin, const char* end) {
  const std::size_t room = MissingCell::kShownBytes + 1 - m_fieldText.size();
  m_fieldText.append(begin, std::min(room, static_cast<std::size_t>(end - begin)));
}

void RowParser::EndField() {
  if (!m_bKeepText) return;
  m_bKeepText = false;
  m_missing.SetFirstField(m_nTextCol, m_fieldText, false);
}

void RowParser::EndRow() {
  for (int c = m_nCol; c < m_nCols; ++c) m_missing.Mark(m_nRow, c, m_nFirstLine + m_nRow);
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
    // No number: a name, inf, nan, a lone sign, ... Its text is the tail.
    m_fieldText.clear();
    StoreMissing();
    return p;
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
    m_fieldText.clear();
    StoreMissing();
    return p;
  }
  return nullptr;  // out of range: the scanner tells overflow from underflow
}

bool RowParser::EndNumber() {
  if (!m_scanner.has_number()) {
    StoreMissing();  // keeps the text read so far when it is the first
    return true;
  }
  m_bKeepText = false;
  double value = 0.0;
  if (!m_scanner.Value(&value)) return false;
  Store(value);
  return true;
}

bool RowParser::Feed(std::string_view piece) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  // Once every row is read the rest is never looked at; until then the whole
  // piece is read.
  if (!piece.empty()) m_bAtLineStart = piece.back() == '\n';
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
        if (*p == '\n') {
          // After a separator the line end makes an empty field; a line
          // without any field has no field for any column.
          if (m_nCol > 0 && m_nCol < m_nCols) StoreEmptyField();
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
        m_fieldText.clear();
        m_bKeepText = true;  // until the field turns out to begin with a number
        m_state = State::kInNumber;
        break;
      }
      case State::kInNumber: {
        const char* const start = p;
        p = m_scanner.Feed(p, end);
        KeepFieldText(start, p);
        if (!m_scanner.done()) break;
        if (!EndNumber()) return false;
        m_state = State::kFieldTail;
        break;
      }
      case State::kFieldTail: {
        const char* const start = p;
        while (p < end && !EndsField(*p)) ++p;
        if (m_bKeepText) KeepFieldText(start, p);
        if (p == end) break;
        EndField();
        if (*p == '\n') {
          EndRow();
        } else {
          m_state = State::kBetween;
        }
        ++p;
        break;
      }
    }
  }
  return true;
}

bool RowParser::Finish() {
  if (!full() && !m_bAtLineStart && m_state != State::kSkipLine) {
    // The last line, without a line end.
    if (m_state == State::kInNumber && !EndNumber()) return false;
    EndField();
    EndRow();
  }
  for (int c = 0; c < m_nCols; ++c) {
    if (std::isinf(m_pMax[c])) {  // no number in the column
      m_pMax[c] = 0.0;
      m_pMin[c] = 0.0;
    }
  }
  return true;
}
