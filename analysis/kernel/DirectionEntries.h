// The lag class and the direction of pairs in one pass, for both pair paths
// of a directional run: a pair gets the same class and directions whichever
// path finds it.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

// Whether the separation (dx, dy) at distance d = sqrt(dy dy + dx dx) lies in
// `direction`, exactly as PairDirection says: the plain rule, which the
// vector loops below follow operation by operation.
bool InDirection(double dx, double dy, double d, const PairDirection& direction);

// A pair with a lag class in several directions: its t, its lag class k and
// its directions (bit d for direction d).
struct SharedPair {
  int32_t t;
  int32_t k;
  uint64_t mask;
};

// The pairs (i, j) of point i at xi, yi with the `count` points j at x[t],
// y[t]: out[t] is d x K + k for a pair in lag class k (PairClasses.h) that
// lies in the one direction d, and a class without pairs, D x K + (t &
// noClassMask), for the others; those with a lag class in several
// directions are appended to `shared` in t order. At most kMaxPairDirections.
// Equal to LagClassOf and InDirection pair by pair. Returns whether some pair
// has a lag class, in a direction or not. May throw std::bad_alloc.
bool ClassifyByDirection(double xi, double yi, const double* x, const double* y, int32_t count,
                         const LagRule& rule, const DirectionRule& directions, int32_t noClassMask,
                         int32_t* out, std::vector<SharedPair>& shared);

// The entries {at[t], out[t]} of the pairs ClassifyByDirection put in one
// direction and those of `shared` (one per direction), in t then direction
// order; returns how many.
int32_t DirectionEntriesOf(const int32_t* classes, const int32_t* at, int32_t count,
                           int32_t firstNone, const std::vector<SharedPair>& shared,
                           int32_t classCount, PairEntry* out);
