// The nearest other points of a point, by planar distance, over a uniform
// grid of square cells holding about two points each: a search looks at
// rings of cells around the point's own until no farther cell can hold a
// nearer point.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class NeighbourGrid {
 public:
  // Points (x[i], y[i]) in metres, finite; x and y of equal length. The grid
  // keeps no reference to them.
  NeighbourGrid(const std::vector<double>& x, const std::vector<double>& y);

  // Working space of one search; one per thread.
  using Candidates = std::vector<std::pair<double, int32_t>>;

  // The `count` points other than `point` nearest to it into `nearest`,
  // nearest first; among equally near points the lower index comes first,
  // so the choice does not depend on the grid. Fewer when there are fewer
  // other points.
  void Nearest(int32_t point, int count, std::vector<int32_t>& nearest,
               Candidates& candidates) const;

 private:
  int32_t CellX(double x) const;
  int32_t CellY(double y) const;

  std::vector<double> x_;
  std::vector<double> y_;
  double minX_ = 0;
  double minY_ = 0;
  double cellSize_ = 1;
  int32_t cellsX_ = 1;
  int32_t cellsY_ = 1;
  std::vector<int32_t> cellStart_;   // per cell its first entry in cellPoints_, then the end
  std::vector<int32_t> cellPoints_;  // point indices, cell by cell, ascending within a cell
};
