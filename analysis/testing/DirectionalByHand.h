// Anisotropy the way practitioners find it by hand, as the baseline the
// estimate from the semivariogram map is measured against: directional
// semivariograms every 15 degrees with a tolerance of 22.5 degrees, a range
// fitted in each with the omnidirectional nugget and partial sill, the major
// axis at the longest range and the ratio from the direction at right angles.
#pragma once

#include <vector>

#include "analysis/fit/AnisotropicModel.h"
#include "analysis/fit/VariogramFit.h"
#include "analysis/testing/AnisotropicField.h"

// The lag classes of the pairs within `tolerance` degrees of `azimuth`
// (degrees clockwise from North; a tolerance of 90 takes every pair), with
// the run's class rule: class k at lag k x interval takes the pairs closer
// than the maximum distance within half an interval of it.
std::vector<VariogramClass> DirectionalClasses(const std::vector<FieldPoint>& points,
                                               double interval, double maxDistance, double azimuth,
                                               double tolerance);

// The same classes with the expected semivariance of `model` in place of
// the data's (the model averaged over each class's pairs).
std::vector<VariogramClass> ExpectedDirectionalClasses(const std::vector<FieldPoint>& points,
                                                       double interval, double maxDistance,
                                                       double azimuth, double tolerance,
                                                       const AnisotropicModel& model);

struct ByHandEstimate {
  bool ok = false;  // false when no direction had a fit
  AnisotropicModel model;
};

// The estimate from the data's directional semivariograms, or with
// `expected`, from those of that model.
ByHandEstimate EstimateAnisotropyByHand(const std::vector<FieldPoint>& points, double interval,
                                        double maxDistance, const VariogramModel& omnidirectional,
                                        const AnisotropicModel* expected = nullptr);

constexpr double kByHandStep = 15;
constexpr double kByHandTolerance = 22.5;
