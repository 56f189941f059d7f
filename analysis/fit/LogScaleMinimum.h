// The global minimum of a function of one positive variable over a bracket,
// searched on a logarithmic scale, for fits whose parameter (a range) may lie
// anywhere between a fraction of the smallest lag and far beyond the largest.
#pragma once

#include <functional>

struct LogScaleMinimum {
  double x = 0;      // where the smallest value was found
  double value = 0;  // f(x)
};

// Evaluates f on a grid of `pointsPerDecade` points per decade from lo to hi
// (0 < lo <= hi, both ends on the grid), then refines each of the best grid
// minima (points no higher than their neighbours, at most kRefinedMinima of
// them) by a golden-section search between the grid points beside it, down
// to a relative step of 1e-10. Returns the smallest value seen and where.
// A minimum is missed only if its whole basin lies between two grid points,
// or if more than kRefinedMinima grid minima are lower still. A NaN counts as
// +infinity; if f is NaN everywhere the result is (lo, +infinity).
LogScaleMinimum FindLogScaleMinimum(const std::function<double(double)>& f, double lo, double hi,
                                    int pointsPerDecade);

constexpr int kRefinedMinima = 8;
