// NumberScanner: reads the leading decimal number of a point-file field the
// way atof does (white space, sign, digits with an optional point, exponent
// e/E/d/D), giving the correctly rounded double for a field of any length.
// Hexadecimal, infinity and NaN forms are not numbers. The field may arrive
// in pieces; the scanner keeps a bounded state. Space, tab and LF, which
// never lie inside a field, end the number like any other byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class NumberScanner {
 public:
  NumberScanner() { Reset(); }

  // Starts a new field.
  void Reset();

  // Consumes bytes of the current field from `begin`. Returns the first byte
  // that cannot continue the number (the scan is then done), or `end` when
  // the number may go on in the next piece. An exponent letter and sign
  // without digits are passed over but add nothing to the value.
  const char* Feed(const char* begin, const char* end);

  // True once a byte that ends the number has been seen.
  bool done() const { return state_ == State::kDone; }
  // True when the field begins with a number (at least one mantissa digit).
  bool hasNumber() const { return anyDigit_; }

  // The value of the number read so far: 0.0 when the field does not begin
  // with a number, the underflowed 0 or subnormal for tiny values. Returns
  // false, leaving *value alone, when the number overflows a double.
  bool Value(double* value) const;

 private:
  enum class State : uint8_t {
    kSpace,      // before the number: white space may follow
    kSign,       // after the sign
    kLonePoint,  // a point with no digit before it
    kInteger,    // digits before the point
    kFraction,   // digits after the point
    kExpLetter,  // after e, E, d or D
    kExpSign,    // after the exponent's sign
    kExpDigits,  // exponent digits
    kDone,
  };

  void AddDigit(char digit, bool beforePoint);

  // Significant digits kept. Every midpoint between two doubles has at most
  // 767 significant digits, so 800 digits plus one sticky digit standing for
  // the dropped tail round exactly as the whole digit string does.
  static constexpr int kKeptDigits = 800;

  State state_;
  bool negative_;
  bool anyDigit_;
  bool sticky_;       // a dropped significant digit was non-zero
  bool hasExponent_;  // at least one exponent digit was read
  bool expNegative_;
  int kept_;
  int64_t integerDigits_;  // significant digits before the point
  int64_t pointZeros_;     // zeros between the point and the first significant digit
  int64_t exponent_;       // saturates far beyond any double's range
  std::array<char, kKeptDigits> digits_;
};

// Whole-field convenience: the number rule applied to `field`. Returns false
// on overflow.
bool ParseNumber(std::string_view field, double* value);
