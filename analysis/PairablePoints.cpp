/*
 * Checks whether a table can form any pair.
 */
#include "analysis/PairablePoints.h"

const char kNoTwoPoints[] =
    "The point file has no two points with both coordinates, so no pair can be formed.";

bool HasTwoKeptPoints(const CDataFile& data) {
  int kept = 0;
  for (int row = 0; row < data.GetRows() && kept < 2; ++row) {
    if (!data.IsMissing(row, data.GetXCol()) && !data.IsMissing(row, data.GetYCol())) ++kept;
  }
  // The loop stops at 2, so larger tables also compare equal.
  return kept == 2;
}
