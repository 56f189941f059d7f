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

// The kernel's form of each direction, in order: the sine and cosine of the
// azimuth and the cosine of the tolerance in double precision, taken of the
// angles in degrees so that multiples of 90 degrees give 0 and 1 exactly
// (a tolerance of 90 has the cosine 0 and takes every pair) and azimuths
// symmetric about a multiple of 45 degrees give the same numbers, swapped
// or negated.
std::vector<PairDirection> PairDirectionsOf(const RunDirections& directions);

// The azimuths of a fan as the user reads them, in order: each as "%g",
// except that azimuths "%g" prints alike get as many more significant digits
// as tell them apart (100.0001 and 100.0004 rather than 100 twice), so that
// different azimuths never share a label.
std::vector<std::string> AzimuthLabels(const std::vector<double>& azimuths);

// The result path of each direction of a fan for the run's result path, in
// order: its ".svg" replaced by "-az" + the azimuth's label + ".svg"
// (appended when the path does not end in ".svg").
std::vector<std::string> DirectionResultPaths(const std::string& resultPath,
                                              const std::vector<double>& azimuths);
