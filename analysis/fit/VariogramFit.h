// Fitting a variogram model to the classes of an experimental semivariogram
// by weighted least squares: the model minimises
//   WSSE = sum over k of w_k (gamma_k - gamma(h_k))^2,  w_k = N_k / h_k^2
// over the classes with a lag h_k > 0 and a pair count N_k > 0, subject to
// nugget >= 0, partial sill >= 0 and range > 0.
//
// For a fixed range the model is linear in nugget and partial sill, so they
// follow in closed form from a two-variable non-negative least-squares
// problem; the range is then found by a global search over a bracket from a
// tenth of the smallest lag to 100 times the largest (FindLogScaleMinimum).
// No starting point is needed and no local minimum can trap the fit. When
// the data favour a range at either end of the bracket the fit stays there:
// at the lower end the model is flat over the data (a pure nugget effect,
// partial sill 0 where the data allow); at the upper end the semivariances
// still rise at the largest lag and the model is nearly straight (or, for
// the gaussian, a parabola) over the data, with a sill far above them.
#pragma once

#include <limits>
#include <vector>

#include "analysis/fit/NestedModel.h"
#include "analysis/fit/VariogramModel.h"

// One lag class: lag in metres, pair count, semivariance.
struct VariogramClass {
  double lag = 0;
  double pairs = 0;
  double semivariance = 0;
};

enum class FitStatus {
  kOk,
  kTooFewClasses,  // fewer than 3 classes with lag > 0, pairs > 0 and finite values
  kAllZero,        // every usable class has semivariance 0
  kOverflow,       // the best parameters lie beyond the range of a double
};

// The WSSE is in the data's units, squared semivariances times pairs per
// square metre, so it passes the range of a double long before the data do:
// semivariances near 1e300 (values near 1e150, which a run accepts) give
// WSSEs near 1e600. It is held in a long double, whose range holds the WSSE
// of any classes of finite doubles (at most classes x DBL_MAX^3 x 4), so it
// is always the true, finite value, printed with an exponent beyond 308
// where it has one.
using Wsse = long double;
static_assert(std::numeric_limits<Wsse>::max_exponent >=
                  3 * std::numeric_limits<double>::max_exponent + 64,
              "the WSSE needs a floating type with three times the exponent range of a double");

struct VariogramFit {
  FitStatus status = FitStatus::kTooFewClasses;
  VariogramModel model;  // valid when status is Ok and `simple`
  Wsse wsse = 0;         // the weighted squared error of the model, finite
  // What was fitted, valid when status is Ok: the nugget term (where the
  // nugget is above 0 or was fixed) and the structures in the order asked
  // for, each also where its partial sill came out 0.
  NestedModel nested = {};
  // `model` holds the fit too: one spherical, exponential or gaussian
  // structure. Consumers that take a NestedModel take `nested` always.
  bool simple = true;
};

// The least-squares fit of one model to `classes` (in any order; unusable
// ones are skipped). Never NaN: a fit with status Ok has finite parameters
// and a finite WSSE.
VariogramFit FitVariogram(const std::vector<VariogramClass>& classes, VariogramModelKind kind);
// The fit of the three models with the smallest WSSE (on a tie, the first of
// spherical, exponential, gaussian); models that overflow are left out. The
// fits are made on the semivariances divided by a scale of their own and
// the sills scaled back, so the same data at any magnitude give the same
// model.
VariogramFit FitBestVariogram(const std::vector<VariogramClass>& classes);

// The best nugget and partial sill for a fixed range, and its WSSE; for
// tests and for checking a fit. `classes` as for FitVariogram, with at least
// one usable class.
VariogramFit FitSillsForRange(const std::vector<VariogramClass>& classes, VariogramModelKind kind,
                              double range);
// The WSSE of `model` over the usable classes, summed in double precision:
// infinite where it passes the range of a double.
double WeightedSquaredError(const std::vector<VariogramClass>& classes,
                            const VariogramModel& model);
// The same for a nested model, taken along each term's major axis
// (NestedValueAt): for the nested form of a model, the same number.
double WeightedSquaredError(const std::vector<VariogramClass>& classes, const NestedModel& model);

// The search bracket of the range, metres: a tenth of the smallest usable lag
// to 100 times the largest.
constexpr double kRangeBelowSmallestLag = 0.1;
constexpr double kRangeBeyondLargestLag = 100;
