// Leave-one-out cross-validation of a variogram model by ordinary kriging:
// each point is predicted from the others with the model, together with its
// kriging variance, and the residuals r = observed - predicted and the
// standardised residuals r / kriging standard deviation are summed up in
// five figures.
//
// The kriging system is written with covariances: C(h) = sill - gamma(h),
// sill = nugget + partial sill, so C(0) = sill and the nugget is the jump of
// C just above 0. The ordinary-kriging system of a point predicted from
// points 1 .. m is
//   [C 1; 1' 0] [w; mu] = [c; 1],  variance = sill - w'c - mu,
// C the points' covariances, c theirs with the point.
//
// Neighbourhoods:
// - all other points: the system of all n points is factored once (Cholesky
//   of C) and the leave-one-out residual and variance of point i follow from
//   its inverse A (Dubrule 1983): r_i = (A b)_i / A_ii, variance 1 / A_ii,
//   b = (z, 0). Up to kMaxGlobalPoints points (n^2 doubles, n^3 work).
//   K >= n - 1 nearest other points are all other points, and take this
//   way too, with the same results.
// - the K nearest other points (planar distance; among equally near ones
//   the lower index): one small system per point, on the run's threads.
// A covariance matrix that Cholesky cannot factor well (not positive
// definite, or a reciprocal condition below 1e-12) falls back to a full-
// pivoting LU of the whole system; a system that is singular even so gives
// no cross-validation. No result holds a NaN or an infinity.
#pragma once

#include <string>
#include <vector>

#include "analysis/fit/VariogramModel.h"
#include "analysis/input/PropertyPoints.h"
#include "analysis/input/RunControl.h"

constexpr int kMaxGlobalPoints = 5000;

enum class CrossValidationStatus {
  kOk,
  kTooFewPoints,      // fewer than 3 points
  kNoSill,            // nugget + partial sill is 0 (or not finite)
  kSameValues,        // every value is the same
  kCoincidentPoints,  // two points share their coordinates
  kTooManyPoints,     // more than kMaxGlobalPoints for the global neighbourhood
  kSingular,          // a kriging system that cannot be solved
  kNoVariance,        // a kriging variance of 0 or below
  kOverflow,          // a figure beyond the range of a double
  kOutOfMemory,
  kCancelled,  // the run's cancel flag was set
};

// With r = observed - predicted and z = r / kriging standard deviation.
// A correlation with a series of no spread is 0.
struct CrossValidationFigures {
  double meanError = 0;   // mean r; about 0 for an unbiased model
  double rmse = 0;        // sqrt(mean r^2); small
  double msse = 0;        // mean z^2; about 1 when the variances fit the errors
  double corObsPred = 0;  // Pearson correlation of observed and predicted; about 1
  double corPredRes = 0;  // Pearson correlation of predicted and r; about 0
};

struct CrossValidation {
  CrossValidationStatus status = CrossValidationStatus::kTooFewPoints;
  std::string reason;              // why there is none, in words; empty when Ok
  std::vector<double> predicted;   // per point, when Ok
  std::vector<double> variance;    // kriging variance per point, above 0, when Ok
  CrossValidationFigures figures;  // when Ok
};

// Leave-one-out cross-validation of `model` over `points` (their x, y and
// value), with the `neighbours` nearest other points of each, or all other
// points for 0. Progress goes to control.progress (the share of the
// points, and of the global factorisation's steps), control.cancel stops it
// within a moment (kCancelled), control.threads (RunThreads) threads share
// the nearest-neighbour systems; the results do not depend on them. Never
// throws.
CrossValidation CrossValidate(const PropertyPoints& points, const VariogramModel& model,
                              int neighbours = 0, const RunControl& control = {});

// The five figures of observed values, predictions and kriging variances
// (above 0) of equal length, summed in point order.
CrossValidationFigures SummariseCrossValidation(const std::vector<double>& observed,
                                                const std::vector<double>& predicted,
                                                const std::vector<double>& variance);
