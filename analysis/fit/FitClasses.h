// The classes a fit uses, scaled: those with a lag h > 0, pairs N > 0, a
// finite semivariance and a finite weight N / h^2, their semivariances
// divided by the largest |semivariance| and their weights by the largest
// weight, so that the sums of a fit neither overflow nor underflow whatever
// the units of the data. Scaling both changes the WSSE by a constant factor
// only, so the best model is the same.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/fit/VariogramFit.h"

// The weight N / h^2 of a class, or 0 when the class is not used: a lag or
// pair count that is not above 0, or a value that is not finite.
double UsableWeight(const VariogramClass& c);

class FitClasses {
 public:
  explicit FitClasses(const std::vector<VariogramClass>& classes);

  size_t Count() const { return lag_.size(); }
  bool AllZero() const { return gammaScale_ == 0; }
  double SmallestLag() const;
  double LargestLag() const;
  // Per usable class, in the order given: the lag (metres), the scaled
  // weight and the scaled semivariance.
  const std::vector<double>& lags() const { return lag_; }
  const std::vector<double>& weights() const { return weight_; }
  const std::vector<double>& gammas() const { return gamma_; }
  // What the semivariances and the weights were divided by.
  double gammaScale() const { return gammaScale_; }
  double weightScale() const { return weightScale_; }

  // The WSSE in the data's units: `dataWsse` as summed from the classes
  // themselves where that is a normal double, otherwise (values near 1e77
  // and beyond, or near 1e-77 and below) the scaled WSSE scaled back in the
  // wider Wsse, where it neither overflows nor loses digits.
  Wsse Unscaled(Wsse scaledWsse, double dataWsse) const;

 private:
  std::vector<double> lag_, weight_, gamma_;
  double gammaScale_ = 0;
  double weightScale_ = 0;
};
