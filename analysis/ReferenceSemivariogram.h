// The semivariogram run written the plain way: every pair through GetValue,
// every column walked per pair, one class array per property. A point whose
// x or y cell is missing takes no part; a pair adds to a property only when
// both its values are numbers. Slow on purpose; tests and benchmarks hold the
// fast kernel against its output.
#pragma once

#include <cstdio>

#include "core/DataFile.h"

// Writes the result file of `data` with the lag parameters (metres) to `out`.
// The caller makes sure that at least one column is chosen, the interval is
// not 0 and the class count fits an int.
void WriteReferenceSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                 float maxDistance, std::FILE* out);
