// The semivariogram map written the plain way, straight from the rule:
// every ordered pair (i, j), i != j, i then j, put into its cell by
// separation point i - point j, and the map file printed from the sums.
// Slow on purpose; tests and benchmarks hold the map's pair loop and its
// file writer against its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/input/RunPoints.h"

// The plain loop's sums: per cell (row from the top, then column) and
// property, cell-major, the ordered pairs with two numbers and the sum of
// their squared differences, added in pair order.
struct ReferenceMapSums {
  int64_t cellsPerAxis = 0;
  std::vector<int64_t> pairs;
  std::vector<double> sums;
};

// The sums of `points` (planar metres, NaN for a missing value) with cells
// `interval` wide reaching `maxDistance` (metres). The caller keeps the map
// within 4096 cells per axis.
ReferenceMapSums ReferenceSemivariogramMapSums(const RunPoints& points, double interval,
                                               double maxDistance);

// Writes the map file of those sums to `out`.
void WriteReferenceSemivariogramMap(const RunPoints& points, double interval, double maxDistance,
                                    std::FILE* out);
