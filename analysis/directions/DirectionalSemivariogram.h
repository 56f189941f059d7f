// The semivariograms of a directional run: one per direction, each what an
// omnidirectional run gives over the pairs that lie in that direction, from
// one pass over the pairs.
#pragma once

#include <vector>

#include "analysis/directions/Directions.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/semivariogram/Semivariogram.h"

// For points and a rule that passed CheckLagRule (with the direction count)
// and CheckValues, and sound directions (DirectionsProblem empty): fills
// `results` with one semivariogram per azimuth, in the order given. Each has
// the run's points, names, variances and cells left out; its classes hold
// only the pairs in its direction. `results` is complete when Ok is
// returned, and empty otherwise (OutOfMemory, Cancelled).
SemivariogramStatus ComputeDirectionalSemivariograms(RunPoints points, const LagRule& rule,
                                                     const RunDirections& directions,
                                                     std::vector<Semivariogram>& results,
                                                     const RunControl& control = {},
                                                     PairPath path = PairPath::kChosen);
