/*
 * Chains the test helpers into one estimate: the same points supply the omnidirectional classes,
 * the semivariogram map and the sample variance.
 */
#include "analysis/testing/PointsAnisotropy.h"

#include <cmath>

#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/SemivariogramMapLoop.h"

VariogramFit OmnidirectionalFit(const std::vector<FieldPoint>& points, double interval,
                                double maxDistance, VariogramModelKind kind) {
  // The azimuth of 0 has no effect, as a tolerance of 90 skips the direction test.
  return FitVariogram(DirectionalClasses(points, interval, maxDistance, 0, 90), kind);
}

AnisotropyEstimate EstimateFromPoints(const std::vector<FieldPoint>& points, double interval,
                                      double maxDistance, const VariogramFit& omnidirectional) {
  return EstimateAnisotropy(SemivariogramMapLoop(points, interval, maxDistance), interval,
                            SampleVariance(points), omnidirectional);
}

double AxisAngle(double azimuth1, double azimuth2) {
  const double d = AxisAzimuth(azimuth1 - azimuth2);
  // Axes 160 degrees apart one way are 20 apart the other way.
  return d > 90 ? 180 - d : d;
}
