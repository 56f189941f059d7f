// Points at the same place make a kriging system singular. Before kriging,
// the points of each place are merged into one with the mean of their
// values (summed in point order), at the place of the first of them.
#pragma once

#include <cstdint>

#include "analysis/input/PropertyPoints.h"
#include "analysis/kriging/KrigingSystem.h"

struct MergedPoints {
  KrigingData data;    // one point per place, in the order of their first points
  int64_t merged = 0;  // points merged into an earlier one at their place
};

// The points of `points` with those at one place merged. May throw
// std::bad_alloc.
MergedPoints MergeCoincidentPoints(const PropertyPoints& points);
