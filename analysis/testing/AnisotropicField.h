// Seeded Gaussian random fields with a known geometric anisotropy, for
// tests and benchmarks of the anisotropy estimate.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/fit/AnisotropicModel.h"

struct FieldPoint {
  double x = 0, y = 0;  // metres
  double z = 0;
};

// `count` points uniform at random on the square [0, side]^2 with values of
// mean 0 and covariance partialSill - (gamma(dx, dy) - nugget) between two
// points (the nugget as independent noise): exact, from the Cholesky factor
// of the covariance matrix, so a few thousand points at most.
std::vector<FieldPoint> AnisotropicField(const AnisotropicModel& model, int count, double side,
                                         uint64_t seed);

// The points of AnisotropicField without their values (z = 0): the same
// locations for the same seed.
std::vector<FieldPoint> RandomLocations(int count, double side, uint64_t seed);

// Values of that field at the given points (their x, y), into their z.
void DrawFieldValues(const AnisotropicModel& model, std::vector<FieldPoint>& points, uint64_t seed);

// The sample variance of the values (n - 1 in the denominator); 0 below two.
double SampleVariance(const std::vector<FieldPoint>& points);
