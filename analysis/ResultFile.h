// The result file of a run: one tab-separated header line and one line per lag
// class (lag, pair count, semivariance per property, relative pair density,
// relative semivariance per property), readable as a point file. The lags
// are whole metres, or have the decimals of an interval that is not
// (LagDecimals).
#pragma once

#include <cstdio>

#include "analysis/Semivariogram.h"

// Writes the whole result to `out`. Returns false as soon as a write fails;
// the caller then discards what was written.
bool WriteResultFile(std::FILE* out, const Semivariogram& result);
