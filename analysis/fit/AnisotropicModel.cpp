/*
 * Reduces direction to distance or range, by turning and stretching a separation or by picking the
 * range for one azimuth, so that ModelValue needs no direction.
 */
#include "analysis/fit/AnisotropicModel.h"

#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

}  // namespace

double MajorRange(const AnisotropicModel& m) { return m.model.range; }

double MinorRange(const AnisotropicModel& m) { return m.ratio * m.model.range; }

double AnisotropicValue(const AnisotropicModel& m, double dx, double dy) {
  const double p = Radians(m.azimuth);
  const double u = dx * std::sin(p) + dy * std::cos(p);
  // Dividing by the ratio, which must not be 0, lengthens distances across the major axis: at 0.5,
  // 10 m count as 20.
  const double v = (dx * std::cos(p) - dy * std::sin(p)) / m.ratio;
  return ModelValue(m.model, std::sqrt(u * u + v * v));
}

double RangeAtAzimuth(const AnisotropicModel& m, double azimuth) {
  const double t = Radians(azimuth - m.azimuth);
  const double along = std::cos(t) / MajorRange(m);
  const double across = std::sin(t) / MinorRange(m);
  // With ranges 40 and 20, 45 degrees off the major axis gives about 25.3.
  return 1 / std::sqrt(along * along + across * across);
}

double DirectionalValue(const AnisotropicModel& m, double azimuth, double lag) {
  VariogramModel directional = m.model;
  directional.range = RangeAtAzimuth(m, azimuth);
  return ModelValue(directional, lag);
}

double AxisAzimuth(double azimuth) {
  // fmod keeps the sign: -190 leaves -10, then 170.
  double reduced = std::fmod(azimuth, 180.0);
  if (reduced < 0) reduced += 180;
  // fmod of a tiny negative value plus 180 rounds to 180 itself.
  return reduced >= 180 ? 0 : reduced;
}
