// The likelihood of a property's values as one realisation of a Gaussian
// field with a constant mean and the covariance of a variogram model with a
// sill, C(dx, dy) = sigma^2 (1 - g(dx, dy)) for a model g of unit sill,
// approximated after Vecchia (1988): the points are put in a random order
// (seeded, so the same points always give the same likelihood) and each is
// conditioned on its kVecchiaNeighbours nearest earlier points only, which
// makes it a product of small conditional normal densities. With a few
// tens of neighbours it is close to the exact likelihood (Stein, Chi and
// Welty 2004) at a cost linear in the points.
//
// The mean and sigma^2 take their best values in closed form (the mean by
// generalised least squares over the conditionals), so the deviance below
// depends on the model's shape alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/anisotropy/PointWorkers.h"
#include "analysis/fit/NestedModel.h"
#include "analysis/input/PropertyPoints.h"

constexpr int kVecchiaNeighbours = 20;
// More points than this are thinned to a random subset of this many: the
// estimate's accuracy is then that of this many points, and its time stays
// at a few seconds.
constexpr size_t kMaxVecchiaPoints = 2000;

class VecchiaLikelihood {
 public:
  // The points with values (of `points`), at most kMaxVecchiaPoints of them;
  // `threads` share the points of each evaluation (the same numbers for
  // any count).
  explicit VecchiaLikelihood(const PropertyPoints& points, int threads = 1);

  size_t points() const { return x_.size(); }

  // -2 log L at the best mean and sigma^2, less the constant n (1 + log 2 pi),
  // for the model `shape` of unit sill (its terms' partial sills sum to 1),
  // each term taken through its own anisotropy; +infinity where a
  // conditional's covariance is not positive definite or leaves no variance.
  // `variance` and `mean`, when given, get those best values.
  double Deviance(const NestedModel& shape, double* variance = nullptr,
                  double* mean = nullptr) const;
  // The deviance's terms point by point, log(sigma^2 v_i) + r_i^2 / (sigma^2
  // v_i) for the conditional variance v_i and residual r_i of point i given
  // its neighbours, at a given mean and sigma^2: the scores of a robust
  // (sandwich) covariance of an estimate. False where Deviance is infinite.
  bool PointTerms(const NestedModel& shape, double mean, double variance,
                  std::vector<double>& terms) const;

 private:
  // The shape's correlation 1 - g at a separation, with the terms of kinds
  // that are dear to evaluate (Mat, Ste) read from a table.
  class Correlation;

  // Per point: its value less the kriging of it from its neighbours (a),
  // the same for a constant 1 (b), and the conditional variance (v), all
  // for unit sigma^2 and without the mean. False where a conditional's
  // covariance is not positive definite or leaves no variance.
  bool Conditionals(const NestedModel& shape, std::vector<double>& a, std::vector<double>& b,
                    std::vector<double>& v) const;

  std::vector<double> x_, y_, z_;
  // The earlier neighbours of point i: neighbours_[first_[i]] up to
  // neighbours_[first_[i + 1]], nearest first.
  std::vector<size_t> first_;
  std::vector<uint32_t> neighbours_;
  std::unique_ptr<PointWorkers> workers_;
};
