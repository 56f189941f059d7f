// What a run says when memory runs short: a refusal that names what did not
// fit (the lag classes, the points, or the pair work over them), and the
// note of a written run whose grid did not fit, so that it compared every
// pair instead of those in reach.
#pragma once

#include <string>

#include "analysis/semivariogram/Semivariogram.h"

// The refusal for OutOfMemory, PointsOutOfMemory or PairsOutOfMemory.
const char* OutOfMemoryMessage(SemivariogramStatus status);

// The refusal when memory runs short in a part after the pair work: PART is
// "the fits", "the semivariogram map", "the cross-validation" and the like.
std::string PartOutOfMemoryMessage(const char* part);

// The sentence after the path of a run whose grid did not fit.
extern const char kGridDidNotFit[];
