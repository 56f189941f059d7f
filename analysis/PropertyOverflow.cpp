#include "analysis/PropertyOverflow.h"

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

PropertyOverflow FindPropertyOverflow(const CDataFile& data) {
  std::vector<int> columns;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen) columns.push_back(col);
  }
  std::vector<double> magnitudes(columns.size(), 0.0);
  std::vector<int64_t> numbers(columns.size(), 0);
  const int xCol = data.GetXCol();
  const int yCol = data.GetYCol();
  for (int row = 0; row < data.GetRows(); ++row) {
    if (data.IsMissing(row, xCol) || data.IsMissing(row, yCol)) continue;
    for (size_t p = 0; p < columns.size(); ++p) {
      if (data.IsMissing(row, columns[p])) continue;
      magnitudes[p] = std::max(magnitudes[p], std::fabs(data.GetValue(row, columns[p])));
      ++numbers[p];
    }
  }
  for (size_t p = 0; p < columns.size(); ++p) {
    const double limit = LargestUsableMagnitude(numbers[p]);
    if (magnitudes[p] > limit) return {columns[p], magnitudes[p], limit};
  }
  return {};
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
