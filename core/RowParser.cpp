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
                     int cols, int skipLines)
    : data_(data),
      max_(max),
      min_(min),
      missing_(missing),
      rows_(rows),
      cols_(cols),
      skipLines_(skipLines),
      firstLine_(int64_t{skipLines} + 1),
      state_(skipLines > 0 ? State::kSkipLine : State::kBetween) {
  missing_.Reset(rows, cols);
  // The first number of a column replaces both, as every later one widens
  // them by the same comparisons.
  for (int c = 0; c < cols; ++c) {
    max_[c] = -HUGE_VAL;
    min_[c] = HUGE_VAL;
  }
  fieldText_.reserve(MissingCell::kShownBytes + 1);
}

void RowParser::Store(double value) {
  if (col_ >= cols_) return;
  const std::size_t c = static_cast<std::size_t>(col_);
  data_[static_cast<std::size_t>(row_) * static_cast<std::size_t>(cols_) + c] = value;
  if (!(max_[c] > value)) max_[c] = value;
  if (!(min_[c] < value)) min_[c] = value;
  ++col_;
}

void RowParser::StoreMissing() {
  keepText_ = missing_.Mark(row_, col_, firstLine_ + row_);
  textCol_ = col_;
  ++col_;
}

void RowParser::StoreEmptyField() {
  if (missing_.Mark(row_, col_, firstLine_ + row_)) {
    missing_.SetFirstField(col_, std::string_view());
  }
  ++col_;
}

void RowParser::KeepFieldText(const char* begin, const char* end) {
  const std::size_t room = MissingCell::kShownBytes + 1 - fieldText_.size();
  fieldText_.append(begin, std::min(room, static_cast<std::size_t>(end - begin)));
}

void RowParser::EndField() {
  if (!keepText_) return;
  keepText_ = false;
  missing_.SetFirstField(textCol_, fieldText_);
}

void RowParser::NoteSeparator(const char* p, const char* pieceStart, const char* end) {
  const bool comma = *p == ',';
  pendingBlank_ = !comma;
  // A comma between two digits, as in "444,1" of a decimal comma. Digits in
  // another piece are not looked at.
  if (comma && p > pieceStart && p + 1 < end && IsDigit(p[-1]) && IsDigit(p[1])) {
    lineCommaBetweenDigits_ = true;
  }
}

void RowParser::EndRow() {
  if (lineCommaBetweenDigits_ && lineBlankSeparator_ && decimalCommaLine_ == 0) {
    decimalCommaLine_ = firstLine_ + row_;
  }
  lineCommaBetweenDigits_ = false;
  lineBlankSeparator_ = false;
  pendingBlank_ = false;
  for (int c = col_; c < cols_; ++c) missing_.Mark(row_, c, firstLine_ + row_);
  ++row_;
  col_ = 0;
  state_ = State::kBetween;
}

const char* RowParser::ReadFieldFast(const char* p, const char* end) {
  const char* digits = p;
  if (*digits == '+' || *digits == '-') ++digits;
  if (end - digits < kLookahead) return nullptr;
  if (!IsDigit(*digits) && *digits != '.') {
    if (digits == p && IsLeadingSpace(*p)) return nullptr;
    // No number: a name, inf, nan, a lone sign, ... Its text is the tail.
    fieldText_.clear();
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
    fieldText_.clear();
    StoreMissing();
    return p;
  }
  return nullptr;  // out of range: the scanner tells overflow from underflow
}

bool RowParser::EndNumber() {
  if (!scanner_.hasNumber()) {
    StoreMissing();  // keeps the text read so far when it is the first
    return true;
  }
  keepText_ = false;
  double value = 0.0;
  if (!scanner_.Value(&value)) return false;
  Store(value);
  return true;
}

bool RowParser::Feed(std::string_view piece) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  // Once every row is read the rest is never looked at; until then the whole
  // piece is read.
  if (!piece.empty()) atLineStart_ = piece.back() == '\n';
  while (p < end && !full()) {
    switch (state_) {
      case State::kSkipLine: {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr) return true;
        p = static_cast<const char*>(lf) + 1;
        if (--skipLines_ == 0) state_ = State::kBetween;
        break;
      }
      case State::kBetween: {
        const char* const run = p;
        while (p < end && IsSeparator(*p)) ++p;
        for (const char* q = run; q < p; ++q) pendingBlank_ |= *q != ',';
        if (p == end) break;
        if (*p == '\n') {
          // After a separator the line end makes an empty field; a line
          // without any field has no field for any column.
          if (col_ > 0 && col_ < cols_) StoreEmptyField();
          EndRow();
          ++p;
          break;
        }
        // A field starts: blanks before it lay between two fields.
        lineBlankSeparator_ |= pendingBlank_ & (col_ > 0);
        pendingBlank_ = false;
        state_ = State::kFieldTail;
        if (col_ >= cols_) break;  // fields beyond the last column are ignored
        if (const char* rest = ReadFieldFast(p, end)) {
          p = rest;
          break;
        }
        scanner_.Reset();
        fieldText_.clear();
        keepText_ = true;  // until the field turns out to begin with a number
        state_ = State::kInNumber;
        break;
      }
      case State::kInNumber: {
        const char* const start = p;
        p = scanner_.Feed(p, end);
        KeepFieldText(start, p);
        if (!scanner_.done()) break;
        if (!EndNumber()) return false;
        state_ = State::kFieldTail;
        break;
      }
      case State::kFieldTail: {
        const char* const start = p;
        while (p < end && !EndsField(*p)) ++p;
        if (keepText_) KeepFieldText(start, p);
        if (p == end) break;
        EndField();
        if (*p == '\n') {
          EndRow();
        } else {
          NoteSeparator(p, piece.data(), end);
          state_ = State::kBetween;
        }
        ++p;
        break;
      }
    }
  }
  return true;
}

bool RowParser::Finish() {
  if (!full() && !atLineStart_ && state_ != State::kSkipLine) {
    // The last line, without a line end.
    if (state_ == State::kInNumber && !EndNumber()) return false;
    EndField();
    EndRow();
  }
  for (int c = 0; c < cols_; ++c) {
    if (std::isinf(max_[c])) {  // no number in the column
      max_[c] = 0.0;
      min_[c] = 0.0;
    }
  }
  return true;
}
