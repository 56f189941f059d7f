// The pairs to expect per class, from a sample of rows, so that the owners
// of classes (ClassOwners.h) can share them by their work.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/PointGrid.h"
#include "analysis/kernel/SemivariogramKernel.h"

// The pairs with a class of `samples` rows spread evenly over the rows of
// `points`, per class: K classes, or D x K with directions. The pairs are
// found through `grid` when given (filled), else among every pair. May throw
// std::bad_alloc.
std::vector<int64_t> SampleClassLoads(const PairPoints& points, const PointGrid* grid,
                                      const LagRule& rule, const DirectionRule& directions,
                                      int32_t samples = 64);
