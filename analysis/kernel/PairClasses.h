// The lag class of a pair of points from their planar distance, for many
// pairs at once. Both pair paths of the kernel classify through this one
// function, so a pair gets the same class whichever path finds it.
#pragma once

#include <cmath>
#include <cstdint>

#include "analysis/kernel/SemivariogramKernel.h"

// The class of a pair at planar distance d, as a double: k in 0 .. K - 1, or
// `none` for a pair without class (at or beyond the maximum distance,
// outside every band). Branch-free, so that the loops around it vectorise.
inline double LagClassOf(double d, double interval, double halfBand, double maxDistance,
                         double none) {
  const double c = std::ceil(d / interval);
  const double below = c - 1.0;
  double k = (c * interval - d < halfBand) ? c : none;
  k = (d - below * interval <= halfBand) ? below : k;
  // Class -1 (coincident points with a wide band) counts as no class.
  return (d < maxDistance && k >= 0.0) ? k : none;
}

// The class of the pairs (i, j) for the `count` points j at x[t], y[t] into
// classes[t]: k in 0 .. K - 1, or for a pair without class (at or beyond the
// maximum distance, outside every band) one of K .. K + noClassMask, spread
// over t so that additions to them do not wait for each other. Every value
// is formed with the correctly rounded operations of the plain loop, from
// dy = yi - y[t] and dx = xi - x[t].
void ClassifyPairs(double xi, double yi, const double* x, const double* y, int32_t count,
                   const LagRule& rule, int32_t noClassMask, int32_t* classes);

// The byte of a pair without class in ClassifyPairBytes.
constexpr uint8_t kNoClassByte = 255;

// ClassifyPairs for K < kNoClassByte classes, one byte per pair: its class,
// or kNoClassByte for a pair without class. The same class as ClassifyPairs
// gives, from the same operations.
void ClassifyPairBytes(double xi, double yi, const double* x, const double* y, int32_t count,
                       const LagRule& rule, uint8_t* bytes);
