/*
 * Filters the classes through UsableWeight and then scales them, in a second pass because the
 * largest values are known only after the first.
 */
#include "analysis/fit/FitClasses.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

double UsableWeight(const VariogramClass& c) {
  // Written as negated comparisons so that a NaN lag is refused too.
  if (!(c.lag > 0) || !(c.pairs > 0) || !std::isfinite(c.semivariance)) return 0;
  const double weight = c.pairs / (c.lag * c.lag);
  // A tiny lag can square to 0 and make the weight infinite.
  return std::isfinite(weight) ? weight : 0;
}

FitClasses::FitClasses(const std::vector<VariogramClass>& classes) {
  for (const VariogramClass& c : classes) {
    const double weight = UsableWeight(c);
    if (!(weight > 0)) continue;
    lag_.push_back(c.lag);
    weight_.push_back(weight);
    gamma_.push_back(c.semivariance);
    gammaScale_ = std::max(gammaScale_, std::fabs(c.semivariance));
    weightScale_ = std::max(weightScale_, weight);
  }
  if (gammaScale_ > 0) {
    for (double& g : gamma_) g /= gammaScale_;
  }
  for (double& w : weight_) w /= weightScale_;
}

// Needs at least one usable class, as does LargestLag: on an empty list there is no element to
// dereference.
double FitClasses::SmallestLag() const { return *std::min_element(lag_.begin(), lag_.end()); }

double FitClasses::LargestLag() const { return *std::max_element(lag_.begin(), lag_.end()); }

Wsse FitClasses::Unscaled(Wsse scaledWsse, double dataWsse) const {
  return std::isfinite(dataWsse) && dataWsse >= DBL_MIN
             ? dataWsse
             : scaledWsse * weightScale_ * gammaScale_ * gammaScale_;
}
