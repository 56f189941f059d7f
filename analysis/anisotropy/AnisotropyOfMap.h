// The anisotropy of every chosen property of a run, from its semivariogram
// map and its omnidirectional fits (AnisotropyEstimate.h): what dalk-batch
// --anisotropy prints and the directions and map window draws.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/map/SemivariogramMap.h"

// The map cells of property p with their semivariances, for the estimate.
std::vector<MapCell> MapCellsOf(const SemivariogramMap& map, int32_t p);

// Per property of `map`: its name (as the fit has it, where there is one)
// and the estimate from its map cells, its sample variance and its fit
// (none where `fits` or `variances` has no entry for it). May throw
// std::bad_alloc.
std::vector<PropertyAnisotropy> EstimateAnisotropyOfMap(const SemivariogramMap& map,
                                                        const LagRule& rule,
                                                        const std::vector<double>& variances,
                                                        const std::vector<PropertyFit>& fits);
