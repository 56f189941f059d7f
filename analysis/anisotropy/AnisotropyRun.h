// The anisotropy of every chosen property of a run: its omnidirectional fit,
// its semivariogram map and the estimate made from both
// (analysis/fit/AnisotropyEstimate.h). Shared by dalk-batch --anisotropy and
// the directions and map window.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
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

// The map cells of property p with their semivariances, for the estimate.
std::vector<MapCell> MapCellsOf(const SemivariogramMap& map, int32_t p);

// For points and a rule that passed the run's checks: the fits of `request`
// to the omnidirectional semivariograms (taken from `fits` when given, one
// per property, otherwise computed from the points as a run does), the map
// of the rule's interval and maximum distance, and each property's estimate
// from its map cells, variance and fit. Reports progress to and stops on
// `control`. `out` is complete when Ok is returned.
AnisotropyRunStatus EstimateRunAnisotropy(const RunPoints& points, const LagRule& rule,
                                          const FitRequest& request,
                                          const std::vector<PropertyFit>* fits,
                                          RunAnisotropy& out, const RunControl& control = {});
