#include "analysis/map/MapNeighbours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A grid of more cells than this many per point is coarsened: empty cells
// cost memory and time and find nothing.
constexpr double kCellsPerPoint = 4;
// Grid cells per reach: a point's candidates are the (2 x 2 + 1)^2 cells
// around its own, an area 6.25 times the square of the reach, where the
// map's box of separations covers 4 times it (cells as wide as the reach
// would take 9 times it, at 9 list entries per point instead of 25).
constexpr int64_t kCellsPerReach = 2;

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
  // are never more than kCellsPerReach cells apart.
  const double magnitude =
      std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
  double side = (reach * (1 + 1e-6) + 64 * std::numeric_limits<double>::epsilon() * magnitude) /
                kCellsPerReach;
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

  // The points of each grid cell.
  const int64_t gridCells = gridColumns * gridRows;
  std::vector<int64_t> gridCell(x.size());
  std::vector<int32_t> members(static_cast<size_t>(gridCells), 0);
  for (int32_t i = 0; i < n; ++i) {
    gridCell[i] =
        cellNumber(y[i], minY, gridRows) * gridColumns + cellNumber(x[i], minX, gridColumns);
    ++members[gridCell[i]];
  }
  // The order by grid cell, and within a cell by number.
  {
    std::vector<int64_t> next(static_cast<size_t>(gridCells) + 1, 0);
    for (int64_t cell = 0; cell < gridCells; ++cell) next[cell + 1] = next[cell] + members[cell];
    order_.resize(x.size());
    places_.resize(x.size());
    for (int32_t i = 0; i < n; ++i) {
      places_[i] = static_cast<int32_t>(next[gridCell[i]]++);
      order_[places_[i]] = i;
    }
  }
  // Calls `visit(cell)` for every grid cell of the neighbourhood of `cell`.
  auto forNeighbourhood = [&](int64_t cell, auto&& visit) {
    const int64_t row = cell / gridColumns;
    const int64_t column = cell % gridColumns;
    for (int64_t r = std::max<int64_t>(row - kCellsPerReach, 0);
         r <= std::min(row + kCellsPerReach, gridRows - 1); ++r) {
      for (int64_t c = std::max<int64_t>(column - kCellsPerReach, 0);
           c <= std::min(column + kCellsPerReach, gridColumns - 1); ++c) {
        visit(r * gridColumns + c);
      }
    }
  };

  // A list per occupied cell, as long as its neighbourhood's points.
  std::vector<int32_t> occupied(static_cast<size_t>(gridCells), -1);
  starts_.push_back(0);
  for (int64_t cell = 0; cell < gridCells; ++cell) {
    if (members[cell] == 0) continue;
    int64_t length = 0;
    forNeighbourhood(cell, [&](int64_t near) { length += members[near]; });
    occupied[cell] = static_cast<int32_t>(starts_.size() - 1);
    starts_.push_back(starts_.back() + length);
  }
  // Neighbourhoods are symmetric: a point belongs to the list of every
  // occupied cell around its own. Filled in point order, every list is
  // ascending without a sort.
  lists_.resize(static_cast<size_t>(starts_.back()));
  std::vector<int64_t> next(starts_.begin(), starts_.end() - 1);
  for (int32_t i = 0; i < n; ++i) {
    forNeighbourhood(gridCell[i], [&](int64_t near) {
      if (occupied[near] >= 0) lists_[next[occupied[near]]++] = places_[i];
    });
  }
  for (int32_t i = 0; i < n; ++i) cellOf_[i] = occupied[gridCell[i]];
}
