/*
 * Sorts ordered pairs of points into a square grid of cells by their separation, then turns each
 * cell's sum into a gamma. Both public functions run the same loop and differ only in what a pair
 * adds: the squared difference of its z values, or twice the model's value at its separation.
 */
#include "analysis/testing/SemivariogramMapLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The map with `square(i, j)` as the squared difference of the ordered pair.
template <typename Square>
std::vector<MapCell> MapLoop(const std::vector<FieldPoint>& points, double cellWidth,
                             double halfExtent, Square square) {
  const double w = cellWidth;
  const int k = static_cast<int>(std::floor(2 * halfExtent / w)) + 1;
  const double xul = -halfExtent - w / 2;
  // The grid starts from the left and bottom, so it can be lopsided: halfExtent 10 and width 6
  // give k = 4 and centres -10, -4, 2 and 8.
  const double yul = -halfExtent + (k - 0.5) * w;
  std::vector<MapCell> cells(static_cast<size_t>(k) * k);
  std::vector<double> sums(cells.size(), 0.0);
  for (int row = 0; row < k; ++row) {
    for (int column = 0; column < k; ++column) {
      MapCell& cell = cells[static_cast<size_t>(row) * k + column];
      cell.dx = xul + (column + 0.5) * w;
      cell.dy = yul - (row + 0.5) * w;
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = 0; j < points.size(); ++j) {
      if (i == j) continue;
      const double dx = points[i].x - points[j].x;
      const double dy = points[i].y - points[j].y;
      // Written as a negated test so that a NaN separation, which fails every comparison, is
      // skipped before the casts to int.
      if (!(xul <= dx && dx <= xul + k * w && yul - k * w <= dy && dy <= yul)) continue;
      // A dx exactly on the right edge would give column k; min puts it in the last one.
      const int column = std::min(static_cast<int>(std::floor((dx - xul) / w)), k - 1);
      const int row = std::min(static_cast<int>(std::floor((yul - dy) / w)), k - 1);
      const size_t at = static_cast<size_t>(row) * k + column;
      sums[at] += square(points[i], points[j]);
      ++cells[at].pairs;
    }
  }
  for (size_t at = 0; at < cells.size(); ++at) {
    cells[at].gamma = cells[at].pairs == 0
                          ? std::numeric_limits<double>::quiet_NaN()
                          : sums[at] / (2.0 * static_cast<double>(cells[at].pairs));
  }
  return cells;
}

}  // namespace

std::vector<MapCell> SemivariogramMapLoop(const std::vector<FieldPoint>& points, double cellWidth,
                                          double halfExtent) {
  return MapLoop(points, cellWidth, halfExtent, [](const FieldPoint& a, const FieldPoint& b) {
    return (a.z - b.z) * (a.z - b.z);
  });
}

std::vector<MapCell> ExpectedMapLoop(const std::vector<FieldPoint>& points, double cellWidth,
                                     double halfExtent, const AnisotropicModel& model) {
  return MapLoop(points, cellWidth, halfExtent, [&](const FieldPoint& a, const FieldPoint& b) {
    // The factor 2 cancels the halving in MapLoop, leaving the model's mean.
    return 2 * AnisotropicValue(model, a.x - b.x, a.y - b.y);
  });
}
