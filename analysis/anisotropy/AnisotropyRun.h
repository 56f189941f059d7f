// The anisotropy of every chosen property of a run: its omnidirectional fit,
// the estimate made from the fit and the property's points
// (AnisotropyEstimate.h), and the semivariogram map that shows it. Shared by
// dalk-batch --anisotropy and the directions and map window.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/map/SemivariogramMap.h"

struct RunAnisotropy {
  SemivariogramMap map;
  std::vector<PropertyFit> fits;              // omnidirectional, per chosen property
  std::vector<PropertyAnisotropy> estimates;  // per chosen property
};

enum class AnisotropyRunStatus {
  kOk,
  kMapTooLarge,  // the map would have too many cells (MapTooLargeMessage)
  kOutOfMemory,
  kCancelled,
};

// For points and a rule that passed the run's checks: the fits of `request`
// to the omnidirectional semivariograms (taken from `fits` when given, one
// per property, otherwise computed from the points as a run does), the map
// of the rule's interval and maximum distance, and each property's estimate
// from its points and fit. Reports progress to and stops on
// `control`. `out` is complete when Ok is returned.
AnisotropyRunStatus EstimateRunAnisotropy(const RunPoints& points, const LagRule& rule,
                                          const FitRequest& request,
                                          const std::vector<PropertyFit>* fits, RunAnisotropy& out,
                                          const RunControl& control = {});
