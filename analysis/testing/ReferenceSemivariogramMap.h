// The semivariogram map written the plain way, straight from the rule:
// every ordered pair (i, j), i != j, i then j, put into its cell by
// separation point i - point j, and the map file printed from the sums.
// Slow on purpose; tests and benchmarks hold the map's pair loop and its
// file writer against its output.
#pragma once

#include <cstdio>

#include "analysis/RunPoints.h"

// Writes the map file of `points` (planar metres, NaN for a missing value)
// with cells `interval` wide reaching `maxDistance` (metres) to `out`. The
// caller keeps the map within 4096 cells per axis.
void WriteReferenceSemivariogramMap(const RunPoints& points, double interval, double maxDistance,
                                    std::FILE* out);
