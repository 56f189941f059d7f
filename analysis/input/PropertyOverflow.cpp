#include "analysis/input/PropertyOverflow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ShownName.h"

namespace {

// The unit roundoff of a double.
constexpr double kRoundoff = 0x1p-53;

// `value` with three significant digits, rounded down, so that the number
// shown is itself usable.
std::string ThreeDigitsDown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", value);
  if (std::strtod(text, nullptr) <= value) return text;
  // Rounded up: one less in the third digit.
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
  for (double digits = std::floor(value / unit); std::strtod(text, nullptr) > value; --digits) {
    std::snprintf(text, sizeof text, "%.2e", digits * unit);
  }
  return text;
}

}  // namespace

double LargestUsableMagnitude(int64_t numbers) {
  // A difference of two numbers of magnitude at most A is at most 2A, so a
  // sum of k squares is at most k (2A)^2, and at most (1 + u)^(k + 2) times
  // that once rounded (u the unit roundoff). The deviations from the mean
  // are m terms of the same size. A factor 2 more keeps the limit itself
  // clear of rounding.
  if (numbers < 2) return HUGE_VAL;  // no pair, no variance: nothing is squared
  const double m = static_cast<double>(numbers);
  const double terms = std::max(m * (m - 1) / 2, m);
  return std::sqrt(DBL_MAX / (8 * terms * std::exp((terms + 2) * kRoundoff)));
}

CString PropertyOverflowMessage(const CDataFile& data, const PropertyOverflow& overflow) {
  char magnitude[32];
  std::snprintf(magnitude, sizeof magnitude, "%.3g", overflow.magnitude);
  return CString("The values of column " + ShownName(data.GetName(overflow.column).str()) +
                 " reach " + magnitude +
                 " in magnitude: summed, their squared differences could pass the range of a "
                 "double. Values up to " +
                 ThreeDigitsDown(overflow.limit) +
                 " in magnitude can be used; rescale the column, for example into other units.");
}
