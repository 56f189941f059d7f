// The classified pairs of a row split by direction: each pair with a class
// becomes one entry per direction it lies in, its class that of the
// direction (d x K + k). Both pair paths of a directional run go through
// this one function, so a pair lies in the same directions whichever path
// finds it.
#pragma once

#include <cstdint>

#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

// For the `count` pairs (i, j) of point i at xi, yi with the points j at
// x[t], y[t], classified into classes[t] (k < K: a class; otherwise none),
// writes to `out` the entries {position, d x K + k} of every direction d the
// pair lies in, in t then d order; the position is at[t], or firstAt + t
// when `at` is null. Returns the number written, at most count x D.
int32_t SplitByDirection(double xi, double yi, const double* x, const double* y,
                         const int32_t* classes, const int32_t* at, int32_t firstAt, int32_t count,
                         int32_t classCount, const DirectionRule& directions, PairEntry* out);

// Whether the separation (dx, dy) at distance d lies in `direction`.
bool InDirection(double dx, double dy, double d, const PairDirection& direction);
