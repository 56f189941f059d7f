/*
 * Copies the rows that have a value and both coordinates into parallel arrays, so index i means
 * the same point in each. Coordinates come from GetCoords; the coordinate cells themselves are
 * consulted only for being missing.
 */
#include "analysis/fit/PropertyPoints.h"

#include <vector>

PropertyPoints GatherPropertyPoints(const CDataFile& table, int column) {
  PropertyPoints points;
  const int rows = table.GetRows();
  // A column outside the table yields no points, the same as an empty table.
  if (column < 0 || column >= table.GetCols() || rows == 0) return points;
  std::vector<double> x(static_cast<size_t>(rows));
  std::vector<double> y(static_cast<size_t>(rows));
  table.GetCoords(x.data(), y.data());
  const int xCol = table.GetXCol();
  const int yCol = table.GetYCol();
  for (int32_t row = 0; row < rows; ++row) {
    if (table.IsMissing(row, xCol) || table.IsMissing(row, yCol) || table.IsMissing(row, column))
      continue;
    points.x.push_back(x[static_cast<size_t>(row)]);
    points.y.push_back(y[static_cast<size_t>(row)]);
    points.value.push_back(table.GetValue(row, column));
    points.rows.push_back(row);
  }
  return points;
}
