#include "core/NumberScanner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// The white space atof skips that can lie inside a field: space, tab and
// the line end always end one.
bool IsSpace(char ch) { return ch == '\v' || ch == '\f' || ch == '\r'; }
bool IsExponentLetter(char ch) { return ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D'; }

// Any exponent beyond this over- or underflows every double, whatever the
// digits; clamping keeps the arithmetic on exponents in range.
constexpr int64_t kExponentLimit = 1000000;
// Exponent digits are taken up to this value, far beyond the number of digits
// any file can hold, so that the exponent still balances a run of millions of
// zeros before or after the point exactly.
constexpr int64_t kExponentSaturation = int64_t{1} << 52;

}  // namespace

void NumberScanner::Reset() {
  m_state = State::kSpace;
  m_bNegative = false;
  m_bAnyDigit = false;
  m_bSticky = false;
  m_bHasExponent = false;
  m_bExpNegative = false;
  m_nKept = 0;
  m_nIntegerDigits = 0;
  m_nPointZeros = 0;
  m_nExponent = 0;
}

void NumberScanner::AddDigit(char digit, bool before_point) {
  m_bAnyDigit = true;
  if (m_nKept == 0 && digit == '0') {
    // A leading zero is not significant; after the point it shifts the value.
    if (!before_point) ++m_nPointZeros;
    return;
  }
  if (before_point) ++m_nIntegerDigits;
  if (m_nKept < kKeptDigits) {
    m_digits[static_cast<size_t>(m_nKept++)] = digit;
  } else if (digit != '0') {
    m_bSticky = true;
  }
}

const char* NumberScanner::Feed(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end) {
    const char ch = *p;
    switch (m_state) {
      case State::kSpace:
        if (IsSpace(ch)) break;
        if (ch == '+' || ch == '-') {
          m_bNegative = ch == '-';
          m_state = State::kSign;
          break;
        }
        [[fallthrough]];
      case State::kSign:
        if (ch == '.') {
          m_state = State::kLonePoint;
        } else if (IsDigit(ch)) {
          AddDigit(ch, true);
          m_state = State::kInteger;
        } else {
          m_state = State::kDone;
          return p;
        }
        break;
      case State::kLonePoint:
        if (!IsDigit(ch)) {
          m_state = State::kDone;
          return p;
        }
        AddDigit(ch, false);
        m_state = State::kFraction;
        break;
      case State::kInteger:
      case State::kFraction: {
        const bool integer = m_state == State::kInteger;
        if (IsDigit(ch)) {
          AddDigit(ch, integer);
        } else if (integer && ch == '.') {
          m_state = State::kFraction;
        } else if (IsExponentLetter(ch)) {
          m_state = State::kExpLetter;
        } else {
          m_state = State::kDone;
          return p;
        }
        break;
      }
      case State::kExpLetter:
        // An exponent letter without digits after it is not part of the
        // number; the rest of the field is ignored either way.
        if (ch == '+' || ch == '-') {
          m_bExpNegative = ch == '-';
          m_state = State::kExpSign;
          break;
        }
        [[fallthrough]];
      case State::kExpSign:
      case State::kExpDigits:
        if (!IsDigit(ch)) {
          m_state = State::kDone;
          return p;
        }
        if (m_nExponent < kExponentSaturation) m_nExponent = m_nExponent * 10 + (ch - '0');
        m_bHasExponent = true;
        m_state = State::kExpDigits;
        break;
      case State::kDone:
        return p;
    }
    ++p;
  }
  return p;
}

bool NumberScanner::Value(double* value) const {
  if (m_nKept == 0) {
    // No digit, or only zeros: atof keeps the sign of a zero it read.
    *value = (m_bAnyDigit && m_bNegative) ? -0.0 : 0.0;
    return true;
  }
  // The number is 0.DIGITS x 10^exponent.
  int64_t exponent = m_nIntegerDigits - m_nPointZeros;
  if (m_bHasExponent) exponent += m_bExpNegative ? -m_nExponent : m_nExponent;
  if (exponent > kExponentLimit) exponent = kExponentLimit;
  if (exponent < -kExponentLimit) exponent = -kExponentLimit;

  char text[kKeptDigits + 32];
  char* out = text;
  if (m_bNegative) *out++ = '-';
  *out++ = '0';
  *out++ = '.';
  for (int i = 0; i < m_nKept; ++i) *out++ = m_digits[static_cast<size_t>(i)];
  if (m_bSticky) *out++ = '1';
  *out++ = 'e';
  out += std::snprintf(out, 24, "%lld", static_cast<long long>(exponent));

  double result = 0.0;
  const std::from_chars_result parsed = std::from_chars(text, out, result);
  if (parsed.ec == std::errc::result_out_of_range) {
    // 0.DIGITS lies in [0.1, 1): a positive exponent means too large, any
    // other means below the smallest subnormal, which reads as zero.
    if (exponent > 0) return false;
    result = m_bNegative ? -0.0 : 0.0;
  } else if (parsed.ec != std::errc() || !std::isfinite(result)) {
    return false;
  }
  *value = result;
  return true;
}

bool ParseNumber(std::string_view field, double* value) {
  NumberScanner scanner;
  scanner.Feed(field.data(), field.data() + field.size());
  return scanner.Value(value);
}
