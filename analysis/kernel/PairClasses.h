// The lag class of a pair of points from their planar distance, for many
// pairs at once. Both pair paths of the kernel classify through this one
// function, so a pair gets the same class whichever path finds it.
#pragma once

#include <cstdint>

#include "analysis/kernel/SemivariogramKernel.h"

// The class of the pairs (i, j) for the `count` points j at x[t], y[t] into
// classes[t]: k in 0 .. K - 1, or for a pair without class (at or beyond the
// maximum distance, outside every band) one of K .. K + noClassMask, spread
// over t so that additions to them do not wait for each other. Every value
// is formed with the correctly rounded operations of the plain loop, from
// dy = yi - y[t] and dx = xi - x[t].
void ClassifyPairs(double xi, double yi, const double* x, const double* y, int32_t count,
                   const LagRule& rule, int32_t noClassMask, int32_t* classes);
