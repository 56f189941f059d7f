/*
 * Chains the by-hand classes, the variogram fit and the anisotropy estimate for generated points,
 * converting them to the input form the estimate takes.
 */
#include "analysis/testing/PointsAnisotropy.h"

#include <cmath>

#include "analysis/testing/DirectionalByHand.h"

VariogramFit OmnidirectionalFit(const std::vector<FieldPoint>& points, double interval,
                                double maxDistance, VariogramModelKind kind) {
  // With a tolerance of 90 every pair counts, so the azimuth of 0 has no effect.
  return FitVariogram(DirectionalClasses(points, interval, maxDistance, 0, 90), kind);
}

PropertyPoints PropertyPointsOfField(const std::vector<FieldPoint>& points) {
  PropertyPoints property;
  for (size_t i = 0; i < points.size(); ++i) {
    property.x.push_back(points[i].x);
    property.y.push_back(points[i].y);
    property.value.push_back(points[i].z);
    // Row numbers are simply the positions in `points`.
    property.rows.push_back(static_cast<int32_t>(i));
  }
  return property;
}

AnisotropyEstimate EstimateFromPoints(const std::vector<FieldPoint>& points,
                                      const VariogramFit& omnidirectional) {
  return EstimateAnisotropy(PropertyPointsOfField(points), omnidirectional);
}

double AxisAngle(double azimuth1, double azimuth2) {
  const double d = AxisAzimuth(azimuth1 - azimuth2);
  // Axes have no sign, so a d of 160 means 180 - 160 = 20 degrees.
  return d > 90 ? 180 - d : d;
}
