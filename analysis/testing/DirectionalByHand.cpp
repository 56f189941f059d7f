/*
 * Groups point pairs into lag classes for one direction and turns a half circle of directions into
 * an anisotropy estimate. Both class functions share ClassLoop and differ only in the squared
 * difference they pass to it: one takes it from the z values, the other from a model.
 * EstimateAnisotropyByHand builds the classes direction by direction, has FitRange reduce them to
 * one range each, and reads the axis and ratio off the resulting ranges.
 */
#include "analysis/testing/DirectionalByHand.h"

#include <algorithm>
#include <cmath>

#include "analysis/directions/Directions.h"
#include "analysis/fit/LogScaleMinimum.h"
#include "analysis/kernel/DirectionEntries.h"

namespace {

// The run's lag class of a distance, or -1.
int LagClass(double d, double interval, double maxDistance) {
  // Written as a negated comparison so that a NaN distance is rejected too.
  if (!(d < maxDistance)) return -1;
  const double c = std::ceil(d / interval);
  const double half = interval / 2;
  // Ties go to the lower class. With an interval of 10, d = 15 has c = 2 and lies 5 above lag 10,
  // so it is class 1; d = 16 lies 4 below lag 20 and is class 2. Coincident points (d = 0, c = 0)
  // fail this test and get class 0 from the next one.
  if (d - (c - 1) * interval <= half) return static_cast<int>(c) - 1;
  if (c * interval - d < half) return static_cast<int>(c);
  return -1;
}

// The range with the nugget and partial sill of `omni` fixed; 0 without
// three usable classes.
double FitRange(const std::vector<VariogramClass>& classes, const VariogramModel& omni) {
  double smallest = HUGE_VAL, largest = 0;
  int usable = 0;
  for (const VariogramClass& c : classes) {
    if (!(c.lag > 0) || !(c.pairs > 0)) continue;
    smallest = std::min(smallest, c.lag);
    largest = std::max(largest, c.lag);
    ++usable;
  }
  // The 0 returned here marks a direction without a fit; EstimateAnisotropyByHand tests for it.
  if (usable < 3) return 0;
  VariogramModel model = omni;
  const LogScaleMinimum best = FindLogScaleMinimum(
      [&](double range) {
        model.range = range;
        return WeightedSquaredError(classes, model);
      },
      kRangeBelowSmallestLag * smallest, kRangeBeyondLargestLag * largest, 100);
  return best.x;
}

template <typename Square>
std::vector<VariogramClass> ClassLoop(const std::vector<FieldPoint>& points, double interval,
                                      double maxDistance, double azimuth, double tolerance,
                                      Square square) {
  // The top class can lie beyond the maximum distance: with 98 and an interval of 10 there are 11
  // classes, and d = 97 falls in class 10.
  const int classes = static_cast<int>(std::ceil(maxDistance / interval)) + 1;
  std::vector<double> sums(classes, 0.0), counts(classes, 0.0);
  RunDirections run;
  run.azimuths = {azimuth};
  run.tolerance = tolerance;
  const PairDirection direction = PairDirectionsOf(run).front();
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const double dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
      const double d = std::sqrt(dy * dy + dx * dx);
      if (!InDirection(dx, dy, d, direction)) continue;
      const int k = LagClass(d, interval, maxDistance);
      if (k < 0 || k >= classes) continue;
      sums[k] += square(points[i], points[j]);
      counts[k] += 1;
    }
  }
  std::vector<VariogramClass> result;
  for (int k = 0; k < classes; ++k) {
    // Empty classes are dropped, so a position in the result is not a class number; the lag
    // identifies the class.
    if (counts[k] == 0) continue;
    result.push_back({k * interval, counts[k], sums[k] / (2 * counts[k])});
  }
  return result;
}

}  // namespace

std::vector<VariogramClass> DirectionalClasses(const std::vector<FieldPoint>& points,
                                               double interval, double maxDistance, double azimuth,
                                               double tolerance) {
  return ClassLoop(
      points, interval, maxDistance, azimuth, tolerance,
      [](const FieldPoint& a, const FieldPoint& b) { return (a.z - b.z) * (a.z - b.z); });
}

std::vector<VariogramClass> ExpectedDirectionalClasses(const std::vector<FieldPoint>& points,
                                                       double interval, double maxDistance,
                                                       double azimuth, double tolerance,
                                                       const AnisotropicModel& model) {
  return ClassLoop(points, interval, maxDistance, azimuth, tolerance,
                   [&](const FieldPoint& a, const FieldPoint& b) {
                     // Doubled because ClassLoop halves the mean, which leaves the plain average
                     // of the model over the pairs.
                     return 2 * AnisotropicValue(model, b.x - a.x, b.y - a.y);
                   });
}

ByHandEstimate EstimateAnisotropyByHand(const std::vector<FieldPoint>& points, double interval,
                                        double maxDistance, const VariogramModel& omnidirectional,
                                        const AnisotropicModel* expected) {
  const int directions = static_cast<int>(180 / kByHandStep);
  std::vector<double> ranges(directions);
  int major = -1;
  for (int i = 0; i < directions; ++i) {
    const double azimuth = i * kByHandStep;
    ranges[i] = FitRange(
        expected ? ExpectedDirectionalClasses(points, interval, maxDistance, azimuth,
                                              kByHandTolerance, *expected)
                 : DirectionalClasses(points, interval, maxDistance, azimuth, kByHandTolerance),
        omnidirectional);
    // A direction without a fit cannot win, and of equal ranges the smallest azimuth stays.
    if (ranges[i] > 0 && (major < 0 || ranges[i] > ranges[major])) major = i;
  }
  ByHandEstimate estimate;
  // Half the directions further on is a right angle: of 12, major 10 (150 degrees) gives (10 + 6)
  // % 12 = 4 (60 degrees). Without a fit, major is -1 and the next line returns before this index
  // is used.
  const int minor = (major + directions / 2) % directions;
  if (major < 0 || !(ranges[minor] > 0)) return estimate;
  estimate.ok = true;
  estimate.model.model = omnidirectional;
  estimate.model.model.range = ranges[major];
  estimate.model.azimuth = major * kByHandStep;
  // In (0, 1], since the major range is the largest and the minor one was just checked to be
  // positive.
  estimate.model.ratio = ranges[minor] / ranges[major];
  return estimate;
}
