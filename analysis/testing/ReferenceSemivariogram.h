// The semivariogram run written the plain way: every pair through GetValue,
// every column walked per pair, one class array per property. A point whose
// x or y cell is missing takes no part; a pair adds to a property only when
// both its values are numbers. Slow on purpose; tests and benchmarks hold the
// fast kernel against its output.
#pragma once

#include <cstdio>
#include <vector>

#include "analysis/fit/ResultFits.h"
#include "analysis/input/LagParameters.h"
#include "core/DataFile.h"

// Writes the result file of `data` with the interval, band width and maximum
// distance of `lags` (metres) to `out`. The caller makes sure that at least
// one column is chosen, the interval is not 0 and the class count fits an int.
void WriteReferenceSemivariogram(const CDataFile& data, const LagParameters& lags, std::FILE* out);

// One direction of a directional run, in degrees and metres as the user
// gives it.
struct ReferenceDirection {
  double azimuth = 0;     // clockwise from North
  double tolerance = 90;  // half-angle; 90 takes every pair
  bool banded = false;
  double band = 0;
};

// The same over the pairs that lie in `direction` alone: the pair (i, j),
// i < j, with (dx, dy) = point j - point i, by the rule of PairDirection
// with the sines and cosines of PairDirectionsOf.
void WriteReferenceSemivariogram(const CDataFile& data, const LagParameters& lags,
                                 const ReferenceDirection& direction, std::FILE* out);

// The fits of `choice` to the classes of the plain loop (over the pairs of
// `direction` alone where given), as they are before the file rounds them:
// the lag k x interval, the pairs with two numbers, half their mean squared
// difference; with the sample variances of the plain loop.
std::vector<PropertyFit> ReferenceFits(const CDataFile& data, const LagParameters& lags,
                                       ModelChoice choice,
                                       const ReferenceDirection* direction = nullptr);
