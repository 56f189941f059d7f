// The anisotropy of every chosen property of a run, from its points and its
// omnidirectional fits (AnisotropyEstimate.h): what dalk-batch --anisotropy
// prints, the directions and map window draws and kriging takes where a
// direction stands out.
#pragma once

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"

// Per chosen property of `points`: its name (as the fit has it, where there
// is one) and the estimate from its points with values and its fit (none
// where `fits` has no entry for it). The properties share control.progress
// in turn; once control.cancel is set it ends within a moment, and what it
// returns then is not to be shown. May throw std::bad_alloc.
std::vector<PropertyAnisotropy> EstimateAnisotropyOfPoints(const RunPoints& points,
                                                           const std::vector<PropertyFit>& fits,
                                                           const RunControl& control = {});
