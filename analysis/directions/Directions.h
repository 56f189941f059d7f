// The directions of a directional run as the user gives them: azimuths in
// degrees clockwise from North, one angular tolerance and an optional band.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/kernel/SemivariogramKernel.h"

// The most directions one run takes.
constexpr int kMaxDirections = kMaxPairDirections;

struct RunDirections {
  std::vector<double> azimuths;  // degrees, each in [0, 180), distinct, ascending
  double tolerance = 22.5;       // degrees, a half-angle: 0 < tolerance <= 90
  std::optional<double> band;    // metres, >= 0: the most a pair may lie off the axis
};

// An azimuth in degrees reduced modulo 180 into [0, 180): theta and
// theta + 180 are the same direction.
double ReducedAzimuth(double degrees);

// Empty when `directions` is sound (as above, at most kMaxDirections
// azimuths); otherwise what is wrong, as a sentence.
std::string DirectionsProblem(const RunDirections& directions);

// The kernel's form of each direction, in order: theta = azimuth x pi / 180
// and tau = tolerance x pi / 180 in radians, their sines and cosines in
// double precision, except that a tolerance of exactly 90 degrees has the
// cosine 0, so that it takes every pair.
std::vector<PairDirection> PairDirectionsOf(const RunDirections& directions);

// The result path of direction `azimuth` for the run's result path: its
// ".svg" replaced by "-az" + the azimuth as "%g" + ".svg" (appended when the
// path does not end in ".svg").
std::string DirectionResultPath(const std::string& resultPath, double azimuth);
