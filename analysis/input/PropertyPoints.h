// The points of one property that leave-one-out kriging works on: the kept
// points of a run whose property cell holds a number, with their planar
// coordinates in metres as the run computes them (PropertyPointsOf in
// analysis/input/RunPoints.h gathers them).
#pragma once

#include <cstdint>
#include <vector>

struct PropertyPoints {
  std::vector<double> x;      // metres
  std::vector<double> y;      // metres
  std::vector<double> value;  // the property's numbers
  std::vector<int32_t> rows;  // the table rows they come from, ascending
};
