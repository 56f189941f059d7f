/*
 * Picks the rows a run works on and derives a column's sample variance over them in two passes,
 * the mean first and then the squared deviations from it.
 */
#include "analysis/KeptPoints.h"

std::vector<int32_t> KeptRows(const CDataFile& data) {
  const int xCol = data.GetXCol();
  const int yCol = data.GetYCol();
  std::vector<int32_t> rows;
  rows.reserve(static_cast<size_t>(data.GetRows()));
  for (int32_t row = 0; row < data.GetRows(); ++row) {
    if (!data.IsMissing(row, xCol) && !data.IsMissing(row, yCol)) rows.push_back(row);
  }
  return rows;
}

double KeptVariance(const CDataFile& data, int col, const std::vector<int32_t>& rows) {
  int numbers = 0;
  double sum = 0.0;
  for (int32_t row : rows) {
    if (data.IsMissing(row, col)) continue;
    sum += data.GetValue(row, col);
    ++numbers;
  }
  // One number would make the divisor below 0, and none would already divide by 0 in the mean.
  if (numbers <= 1) return 0.0;
  const double mean = sum / numbers;
  double squares = 0.0;
  for (int32_t row : rows) {
    if (data.IsMissing(row, col)) continue;
    const double deviation = data.GetValue(row, col) - mean;
    squares += deviation * deviation;
  }
  return squares / (numbers - 1);
}
