/*
 * Checks the number scanner against fixed expectations and against strtod, with fields given whole
 * and cut into pieces. Most results are compared bit by bit through SameDouble, so a zero with the
 * wrong sign fails. Several tests preset the output to 12345, which shows whether Value wrote to
 * it. The rounding test builds its fields from random doubles, while the others use short
 * hand-picked fields that end the scan in different states.
 */
#include "core/NumberScanner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// What glibc's strtod gives for the field's leading number, d/D read as e.
// strtod reads hexadecimal, inf and nan, which the number rule does not, so
// callers only pass fields without them.
double Strtod(std::string field) {
  // strtod would stop at the letter and read "1.5D3" as 1.5. The field is taken by value, so the
  // caller's text keeps its d.
  for (char& ch : field) {
    if (ch == 'd' || ch == 'D') ch = 'e';
  }
  return std::strtod(field.c_str(), nullptr);
}

// Compares bytes because == holds for 0.0 and -0.0.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads `field` fed to one scanner in pieces of `piece` bytes.
bool ParseInPieces(const std::string& field, std::size_t piece, double* value) {
  NumberScanner scanner;
  // An empty field never enters the loop, and Value then gives 0.0 from the freshly reset scanner.
  for (std::size_t at = 0; at < field.size() && !scanner.done(); at += piece) {
    const std::size_t n = std::min(piece, field.size() - at);
    scanner.Feed(field.data() + at, field.data() + at + n);
  }
  return scanner.Value(value);
}

TEST(NumberScannerTest, LeadingNumberLikeAtof) {
  // hasNumber separates a zero that was read from a field without a number: "0x10" stops at the x
  // after reading its 0, while ".e5" stops before any digit, yet both give 0.
  struct Case {
    const char* field;
    double expected;
    bool hasNumber;
  } cases[] = {
      {"1.5e3", 1500, true},
      {"1.5D3", 1500, true},
      {"1.5d+3", 1500, true},
      {"1.5E-3", 0.0015, true},
      {"2.5abc", 2.5, true},
      {"0x10", 0, true},
      {"+5", 5, true},
      {"-.5", -0.5, true},
      {".5", 0.5, true},
      {"5.", 5, true},
      {"-0", -0.0, true},
      {"0.0", 0, true},
      {"1e", 1, true},
      {"1e+", 1, true},
      {"1Dx", 1, true},
      {"1.5e3d5", 1500, true},
      {"007", 7, true},
      {"1.2.3", 1.2, true},
      {"\v\f\r-2", -2, true},
      {"12\n", 12, true},
      {"inf", 0, false},
      {"-inf", 0, false},
      {"nan", 0, false},
      {"Infinity", 0, false},
      {".", 0, false},
      {"-.", 0, false},
      {"+", 0, false},
      {"+-5", 0, false},
      {"--5", 0, false},
      {".e5", 0, false},
      {"X", 0, false},
      {"Zn", 0, false},
      {"", 0, false},
      {"\n", 0, false},
      {"1e-999", 0, true},
      {"-1e-999", -0.0, true},
      {"0e99999", 0, true},
      {"4.9e-324", 4.9406564584124654e-324, true},
      {"2.2250738585072011e-308", 2.2250738585072009e-308, true},
      {"1.7976931348623157e308", DBL_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field \"" << c.field << "\"");
    NumberScanner scanner;
    scanner.Feed(c.field, c.field + std::strlen(c.field));
    // A field without a number must still replace this with 0.0; only overflow leaves the output
    // alone.
    double value = 12345;
    ASSERT_TRUE(scanner.Value(&value));
    EXPECT_TRUE(SameDouble(value, c.expected)) << value;
    EXPECT_EQ(scanner.hasNumber(), c.hasNumber);
  }
}

TEST(NumberScannerTest, OverflowIsReportedNeverInfinity) {
  const std::string huge_mantissa = std::string(400, '9');
  const std::string oneThenZeros = "1" + std::string(309, '0');
  // The range can be judged only after the zeros and the exponent are combined: 100 zeros after
  // the point and e400 give 0.1 x 10^(400 - 100), which fits, although 400 alone would not.
  const std::string tinyThenBig = "0." + std::string(100, '0') + "1e400";  // 1e299
  const char* overflowing[] = {"1e999", "-1e999", "1.7976931348623159e308", "1D309",
                               "1e99999999999999999999999999"};
  for (const char* field : overflowing) {
    double value = 12345;
    EXPECT_FALSE(ParseNumber(field, &value)) << field;
    EXPECT_EQ(value, 12345) << field;
  }
  double value = 0;
  EXPECT_FALSE(ParseNumber(huge_mantissa, &value));
  EXPECT_FALSE(ParseNumber(oneThenZeros, &value));
  ASSERT_TRUE(ParseNumber(tinyThenBig, &value));
  EXPECT_EQ(value, 1e299);
  // The exponent saturates while it is read and is clamped later, so its 26 digits cannot wrap
  // around into a plausible value; the result underflows to zero.
  ASSERT_TRUE(ParseNumber("1e-99999999999999999999999999", &value));
  EXPECT_EQ(value, 0.0);
}

// Decimal strings on both sides of and exactly at the midpoints between
// neighbouring doubles, with thousands of digits: only an exact reader gets
// every one right. x87 long double holds each midpoint exactly and glibc
// prints it in full.
TEST(NumberScannerTest, RoundsLongDigitStringsExactly) {
  // The fixed seed repeats the same fields on every run, so a failure can be reproduced.
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> exponent(-1074, 1023);
  for (int i = 0; i < 300; ++i) {
    // The shift leaves 52 random bits, which become the fraction of a value in [1, 2) before
    // scaling. Exponents below -1022 give subnormals, so their coarser spacing is covered too.
    const double below =
        std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, exponent(random));
    const double above = std::nextafter(below, HUGE_VAL);
    // The largest finite double has no finite neighbour above it, hence no midpoint to test.
    if (!std::isfinite(above)) continue;
    const long double midpoint = (static_cast<long double>(below) + above) / 2;
    char text[1400];
    // 1100 decimals exceed the 767 significant digits a midpoint can need, so nothing is rounded
    // in printing; the text stays near 1110 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.1100Le", midpoint);
    std::string exact = text;
    const std::size_t e = exact.find('e');
    const std::string mantissa = exact.substr(0, e);
    const std::string tail = exact.substr(e);
    // The digits are altered in front of the exponent, so the magnitude stays the same. In the
    // second variant the final 1 comes after about 2000 digits, past the 800 the scanner keeps, so
    // only its sticky flag can break the tie upwards.
    const std::string variants[] = {
        exact,                                                     // a tie: to even
        mantissa + std::string(900, '0') + "1" + tail,             // just above the tie
        mantissa.substr(0, 700) + tail,                            // just below it
        mantissa + std::string(2000, '0') + "D" + tail.substr(1),  // d exponent
    };
    for (const std::string& field : variants) {
      double value = 0;
      ASSERT_TRUE(ParseNumber(field, &value)) << field;
      ASSERT_TRUE(SameDouble(value, Strtod(field))) << field;
      double pieces = 0;
      // Pieces of 7 bytes cut the long digit runs many times, so the kept digits and counters must
      // survive from one Feed to the next.
      ASSERT_TRUE(ParseInPieces(field, 7, &pieces));
      ASSERT_TRUE(SameDouble(pieces, value)) << field;
    }
  }
}

TEST(NumberScannerTest, PiecesGiveTheSameValueAtEverySplit) {
  const std::string fields[] = {"-0.000123456789012345678e-2x",
                                "+1.5D+03,",
                                "\v12345678901234567890123.5e-7",
                                "7e",
                                "-.",
                                "1e-999"};
  for (const std::string& field : fields) {
    double whole = 0;
    ASSERT_TRUE(ParseNumber(field, &whole));
    // Size 1 pauses the scanner after every byte, and the last size feeds the field whole.
    for (std::size_t piece = 1; piece <= field.size(); ++piece) {
      double split = 12345;
      ASSERT_TRUE(ParseInPieces(field, piece, &split));
      EXPECT_TRUE(SameDouble(split, whole)) << field << " in pieces of " << piece;
    }
  }
}

TEST(NumberScannerTest, FeedStopsWhereTheNumberCannotGoOn) {
  // `stop` is the offset of the first byte that cannot continue the number: in "-12,3" the comma
  // at 3.
  struct Case {
    const char* field;
    std::size_t stop;
  } cases[] = {{"1.5e3 rest", 5}, {"abc", 0}, {"-12,3", 3}, {"\v7\n", 2}};
  for (const Case& c : cases) {
    NumberScanner scanner;
    const char* stop = scanner.Feed(c.field, c.field + std::strlen(c.field));
    EXPECT_TRUE(scanner.done()) << c.field;
    EXPECT_EQ(static_cast<std::size_t>(stop - c.field), c.stop) << c.field;
  }
}

}  // namespace
