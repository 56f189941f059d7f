// The candidate partners of each point for a semivariogram map: the points
// of the 5 x 5 grid cells around the point's own, on a grid of square cells
// at least half as wide as the map's reach, so that every point within
// reach of a point (along both axes) is among its candidates. Each point's
// candidates are in ascending order of their numbers, so that a map
// accumulated over them adds the pairs in the order of the plain loop.
// Points of one grid cell share their list: the lists take at most 25
// entries per point in all.
//
// The candidates are given by their places in an order of the points by
// grid cell (place(i)), in which a neighbourhood's points lie in a few runs:
// arrays of the points laid out in that order keep the candidates of a point
// close together in memory.
#pragma once

#include <cstdint>
#include <vector>

class MapNeighbours {
 public:
  // For n points at (x[i], y[i]) (finite, metres) and reach > 0. May throw
  // std::bad_alloc.
  MapNeighbours(const std::vector<double>& x, const std::vector<double>& y, double reach);

  // The places of the candidates of point i, in ascending order of the
  // candidates' numbers; i's own place among them.
  const int32_t* begin(int32_t i) const { return lists_.data() + starts_[cellOf_[i]]; }
  const int32_t* end(int32_t i) const { return lists_.data() + starts_[cellOf_[i] + 1]; }
  int64_t Count(int32_t i) const { return starts_[cellOf_[i] + 1] - starts_[cellOf_[i]]; }

  // The place of point i in the order by grid cell, and the point at each
  // place.
  int32_t place(int32_t i) const { return places_[i]; }
  const std::vector<int32_t>& order() const { return order_; }

 private:
  std::vector<int32_t> places_;
  std::vector<int32_t> order_;
  // Per point, the number of its grid cell among the occupied ones.
  std::vector<int32_t> cellOf_;
  // Per occupied grid cell, where its list starts in `lists_`; one more
  // entry at the end.
  std::vector<int64_t> starts_;
  std::vector<int32_t> lists_;
};
