// The table of fitted models of a directional run: the fit table (FitTable.h)
// with a first column, Azimuth (its label, AzimuthLabels in Directions.h),
// and the lines of each direction in azimuth order.
#pragma once

#include <vector>

#include "analysis/fit/ResultFits.h"
#include "platform/base/CString.h"

extern const char kDirectionalFitTableHeader[];

// The header and, per direction d, one line per property of fits[d], each
// ended by "\n". `fits` holds one entry per azimuth.
CString DirectionalFitTableText(const std::vector<double>& azimuths,
                                const std::vector<std::vector<PropertyFit>>& fits);
