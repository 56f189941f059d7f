// The checks of a run before any pair is looked at, and the words of its
// refusals.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/run/RunReport.h"
#include "core/DataFile.h"

// The refusal of a file with fewer than two points that have both
// coordinates.
extern const char kNoTwoPoints[];

// The report of a run that did not go for `status` (not Ok), in the run's
// words.
RunReport RefusalOf(SemivariogramStatus status);

// The checks of a run of `directions` directions (1 for none) on `data`: the
// choice of properties, the points, the lag parameters and the values.
// Returns the refusal when the run cannot go; otherwise nothing, with the
// run's points, read from the table in one pass, in `points` and its lag
// classes in `rule`.
std::optional<RunReport> CheckRun(const CDataFile& data, const LagParameters& lags,
                                  int32_t directions, RunPoints& points, LagRule& rule);
