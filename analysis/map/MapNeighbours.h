// The candidate partners of each point for a semivariogram map: the points
// of the 3 x 3 grid cells around the point's own, on a grid of square cells
// at least as wide as the map's reach, so that every point within reach of
// a point (along both axes) is among its candidates. Each point's
// candidates are in ascending order, so that a map accumulated over them
// adds the pairs in the order of the plain loop. Points of one grid cell
// share their list: the lists take at most 9 entries per point in all.
#pragma once

#include <cstdint>
#include <vector>

class MapNeighbours {
 public:
  // For n points at (x[i], y[i]) (finite, metres) and reach > 0. May throw
  // std::bad_alloc.
  MapNeighbours(const std::vector<double>& x, const std::vector<double>& y, double reach);

  // The candidates of point i, ascending; i itself among them.
  const int32_t* begin(int32_t i) const { return lists_.data() + starts_[cellOf_[i]]; }
  const int32_t* end(int32_t i) const { return lists_.data() + starts_[cellOf_[i] + 1]; }
  int64_t Count(int32_t i) const { return starts_[cellOf_[i] + 1] - starts_[cellOf_[i]]; }

 private:
  // Per point, the number of its grid cell among the occupied ones.
  std::vector<int32_t> cellOf_;
  // Per occupied grid cell, where its list starts in `lists_`; one more
  // entry at the end.
  std::vector<int64_t> starts_;
  std::vector<int32_t> lists_;
};
