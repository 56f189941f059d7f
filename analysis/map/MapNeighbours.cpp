#include "analysis/map/MapNeighbours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A grid of more cells than this many per point is coarsened: empty cells
// cost memory and time and find nothing.
constexpr double kCellsPerPoint = 4;

}  // namespace

MapNeighbours::MapNeighbours(const std::vector<double>& x, const std::vector<double>& y,
                             double reach) {
  const int32_t n = static_cast<int32_t>(x.size());
  cellOf_.assign(x.size(), 0);
  if (n == 0) {
    starts_ = {0, 0};
    return;
  }
  double minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
  for (int32_t i = 1; i < n; ++i) {
    minX = std::min(minX, x[i]);
    maxX = std::max(maxX, x[i]);
    minY = std::min(minY, y[i]);
    maxY = std::max(maxY, y[i]);
  }
  // Wider than the reach by more than the rounding of separations and of
  // the cell numbers below, so that two points within reach of each other
  // are never two cells apart.
  const double magnitude =
      std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
  double side = reach * (1 + 1e-6) + 64 * std::numeric_limits<double>::epsilon() * magnitude;
  const double limit = kCellsPerPoint * n + 16;
  double columns = 0, rows = 0;
  while (true) {
    columns = std::floor((maxX - minX) / side) + 1;
    rows = std::floor((maxY - minY) / side) + 1;
    if (columns * rows <= limit) break;
    if (!std::isfinite(side)) {  // an extent beyond the range of doubles: one cell
      columns = rows = 1;
      break;
    }
    side *= 2;
  }
  const int64_t gridColumns = static_cast<int64_t>(columns);
  const int64_t gridRows = static_cast<int64_t>(rows);
  auto cellNumber = [&](double value, double low, int64_t count) -> int64_t {
    if (count == 1) return 0;
    const int64_t cell = static_cast<int64_t>(std::floor((value - low) / side));
    return std::clamp<int64_t>(cell, 0, count - 1);
  };

  // The points of each grid cell, ascending (a counting sort by cell).
  const int64_t gridCells = gridColumns * gridRows;
  std::vector<int64_t> gridCell(x.size());
  std::vector<int32_t> counts(static_cast<size_t>(gridCells) + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    gridCell[i] =
        cellNumber(y[i], minY, gridRows) * gridColumns + cellNumber(x[i], minX, gridColumns);
    ++counts[gridCell[i] + 1];
  }
  std::vector<int64_t> firsts(static_cast<size_t>(gridCells) + 1, 0);
  for (int64_t c = 0; c < gridCells; ++c) firsts[c + 1] = firsts[c] + counts[c + 1];
  std::vector<int32_t> members(x.size());
  {
    std::vector<int64_t> next(firsts.begin(), firsts.end() - 1);
    for (int32_t i = 0; i < n; ++i) members[next[gridCell[i]]++] = i;
  }

  // The merged list of each occupied cell's 3 x 3 neighbourhood.
  std::vector<int32_t> occupied(static_cast<size_t>(gridCells), -1);
  starts_.push_back(0);
  for (int64_t row = 0; row < gridRows; ++row) {
    for (int64_t column = 0; column < gridColumns; ++column) {
      const int64_t cell = row * gridColumns + column;
      if (firsts[cell] == firsts[cell + 1]) continue;
      const size_t start = lists_.size();
      for (int64_t r = std::max<int64_t>(row - 1, 0); r <= std::min(row + 1, gridRows - 1); ++r) {
        for (int64_t c = std::max<int64_t>(column - 1, 0);
             c <= std::min(column + 1, gridColumns - 1); ++c) {
          const int64_t near = r * gridColumns + c;
          lists_.insert(lists_.end(), members.begin() + firsts[near],
                        members.begin() + firsts[near + 1]);
        }
      }
      std::sort(lists_.begin() + static_cast<std::ptrdiff_t>(start), lists_.end());
      occupied[cell] = static_cast<int32_t>(starts_.size() - 1);
      starts_.push_back(static_cast<int64_t>(lists_.size()));
    }
  }
  for (int32_t i = 0; i < n; ++i) cellOf_[i] = occupied[gridCell[i]];
}
