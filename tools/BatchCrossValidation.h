// dalk-batch --cv: the cross-validation of every fitted property of a run.
#pragma once

#include <cstdio>
#include <vector>

#include "analysis/run/FitTable.h"
#include "core/DataFile.h"

// The figures of every property of `fits` (the chosen columns of `points`,
// in column order) by leave-one-out kriging over its points with the
// `neighbours` nearest others (0: all). A property without a fit gets none;
// one that admits no cross-validation gets none and a line on `err`:
// "no cross-validation for NAME: REASON".
std::vector<CrossValidationColumn> CrossValidateFits(const CDataFile& points,
                                                     const std::vector<PropertyFit>& fits,
                                                     int neighbours, std::FILE* err);
