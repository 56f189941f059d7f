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
  state_ = State::kSpace;
  negative_ = false;
  anyDigit_ = false;
  sticky_ = false;
  hasExponent_ = false;
  expNegative_ = false;
  kept_ = 0;
  integerDigits_ = 0;
  pointZeros_ = 0;
  exponent_ = 0;
}

void NumberScanner::AddDigit(char digit, bool beforePoint) {
  anyDigit_ = true;
  if (kept_ == 0 && digit == '0') {
    // A leading zero is not significant; after the point it shifts the value.
    if (!beforePoint) ++pointZeros_;
    return;
  }
  if (beforePoint) ++integerDigits_;
  if (kept_ < kKeptDigits) {
    digits_[static_cast<size_t>(kept_++)] = digit;
  } else if (digit != '0') {
    sticky_ = true;
  }
}

const char* NumberScanner::Feed(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end) {
    const char ch = *p;
    switch (state_) {
      case State::kSpace:
        if (IsSpace(ch)) break;
        if (ch == '+' || ch == '-') {
          negative_ = ch == '-';
          state_ = State::kSign;
          break;
        }
        [[fallthrough]];
      case State::kSign:
        if (ch == '.') {
          state_ = State::kLonePoint;
        } else if (IsDigit(ch)) {
          AddDigit(ch, true);
          state_ = State::kInteger;
        } else {
          state_ = State::kDone;
          return p;
        }
        break;
      case State::kLonePoint:
        if (!IsDigit(ch)) {
          state_ = State::kDone;
          return p;
        }
        AddDigit(ch, false);
        state_ = State::kFraction;
        break;
      case State::kInteger:
      case State::kFraction: {
        const bool integer = state_ == State::kInteger;
        if (IsDigit(ch)) {
          AddDigit(ch, integer);
        } else if (integer && ch == '.') {
          state_ = State::kFraction;
        } else if (IsExponentLetter(ch)) {
          state_ = State::kExpLetter;
        } else {
          state_ = State::kDone;
          return p;
        }
        break;
      }
      case State::kExpLetter:
        // An exponent letter without digits after it is not part of the
        // number; the rest of the field is ignored either way.
        if (ch == '+' || ch == '-') {
          expNegative_ = ch == '-';
          state_ = State::kExpSign;
          break;
        }
        [[fallthrough]];
      case State::kExpSign:
      case State::kExpDigits:
        if (!IsDigit(ch)) {
          state_ = State::kDone;
          return p;
        }
        if (exponent_ < kExponentSaturation) exponent_ = exponent_ * 10 + (ch - '0');
        hasExponent_ = true;
        state_ = State::kExpDigits;
        break;
      case State::kDone:
        return p;
    }
    ++p;
  }
  return p;
}

bool NumberScanner::Value(double* value) const {
  if (kept_ == 0) {
    // No digit, or only zeros: atof keeps the sign of a zero it read.
    *value = (anyDigit_ && negative_) ? -0.0 : 0.0;
    return true;
  }
  // The number is 0.DIGITS x 10^exponent.
  int64_t exponent = integerDigits_ - pointZeros_;
  if (hasExponent_) exponent += expNegative_ ? -exponent_ : exponent_;
  if (exponent > kExponentLimit) exponent = kExponentLimit;
  if (exponent < -kExponentLimit) exponent = -kExponentLimit;

  char text[kKeptDigits + 32];
  char* out = text;
  if (negative_) *out++ = '-';
  *out++ = '0';
  *out++ = '.';
  for (int i = 0; i < kept_; ++i) *out++ = digits_[static_cast<size_t>(i)];
  if (sticky_) *out++ = '1';
  *out++ = 'e';
  out += std::snprintf(out, 24, "%lld", static_cast<long long>(exponent));

  double result = 0.0;
  const std::from_chars_result parsed = std::from_chars(text, out, result);
  if (parsed.ec == std::errc::result_out_of_range) {
    // 0.DIGITS lies in [0.1, 1): a positive exponent means too large, any
    // other means below the smallest subnormal, which reads as zero.
    if (exponent > 0) return false;
    result = negative_ ? -0.0 : 0.0;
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
