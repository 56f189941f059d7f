/*
 * Counts what a run skips because of missing cells and finds the earliest cell responsible. The
 * kept rows are taken to be those with both coordinates; the counts per property then decide which
 * columns compete for the first cell.
 */
#include "analysis/LeftOutCells.h"

LeftOutCells FindLeftOutCells(const CDataFile& data, const std::vector<int>& columns,
                              const std::vector<int32_t>& keptRows) {
  LeftOutCells leftOut;
  leftOut.points = data.GetRows() - static_cast<int32_t>(keptRows.size());
  for (int col : columns) {
    leftOut.names.push_back(data.GetName(col));
    int32_t missing = data.GetMissingCount(col);
    // The table's count includes dropped rows, so it is redone over the kept ones: 3 missing, 2 of
    // them on dropped rows, gives 1.
    if (leftOut.points > 0 && missing > 0) {
      missing = 0;
      for (int32_t row : keptRows) missing += data.IsMissing(row, col) ? 1 : 0;
    }
    leftOut.values.push_back(missing);
  }

  // The coordinate columns first: on a row they share with a property, their
  // cell is the one that counts.
  std::vector<int> candidates;
  if (leftOut.points > 0) candidates = {data.GetXCol(), data.GetYCol()};
  for (size_t p = 0; p < columns.size(); ++p) {
    if (leftOut.values[p] > 0) candidates.push_back(columns[p]);
  }
  int firstCol = -1;
  for (int col : candidates) {
    const MissingCell& cell = data.GetFirstMissing(col);
    if (cell.row < 0) continue;
    // A property's cell on a dropped row cannot win: that row also lacks a coordinate, and on a
    // tie the earlier candidate stays.
    if (firstCol < 0 || cell.row < data.GetFirstMissing(firstCol).row) firstCol = col;
  }
  if (firstCol >= 0) {
    leftOut.first = data.GetFirstMissing(firstCol);
    leftOut.firstColumn = data.GetName(firstCol);
  }
  return leftOut;
}
