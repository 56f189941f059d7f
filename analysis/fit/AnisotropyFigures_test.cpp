// The anisotropy estimate from the semivariogram map against the baseline
// done by hand (directional semivariograms every 15 degrees) on seeded fields
// with known anisotropy: both are printed, and the map estimate must be the
// better on average.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <cstdlib>

#include "analysis/fit/AnisotropyEstimate.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/PointsAnisotropy.h"

namespace {

// Sums and maxima of the errors of one method over the fields. Both errors are taken as absolute
// values, so misses to either side do not cancel.
struct Errors {
  double azimuthSum = 0, azimuthMax = 0, ratioSum = 0, ratioMax = 0;
  int count = 0;
  void Add(const AnisotropicModel& truth, const AnisotropicModel& found) {
    const double a = AxisAngle(truth.azimuth, found.azimuth);
    const double r = std::fabs(truth.ratio - found.ratio);
    azimuthSum += a, ratioSum += r;
    azimuthMax = std::max(azimuthMax, a), ratioMax = std::max(ratioMax, r);
    ++count;
  }
  // Divides by the count, so at least one Add has to come first.
  void Print(const char* name) const {
    std::printf("%-8s azimuth error mean %5.1f max %5.1f deg, ratio error mean %.3f max %.3f (%d)\n",
                name, azimuthSum / count, azimuthMax, ratioSum / count, ratioMax, count);
  }
};

TEST(AnisotropyFigures, MapEstimateBeatsDirectionsByHand) {
  constexpr int kFields = 20;
  // The environment can vary the experiment without a rebuild: W is the interval, A the major
  // range, N the number of points, SPH selects spherical instead of exponential, and ISO makes the
  // fields isotropic. The maximum distance follows the interval, 50 for the default of 5.
  const double kSide = 100, kInterval = std::atof(std::getenv("W") ? std::getenv("W") : "5"),
               kMaxDistance = 10 * kInterval;
  const double range = std::atof(std::getenv("A") ? std::getenv("A") : "12");
  const int n = std::atoi(std::getenv("N") ? std::getenv("N") : "1000");
  const bool iso = std::getenv("ISO") != nullptr;
  // One seeded generator supplies azimuth and then ratio for each field, so changing the order or
  // number of draws changes all later fields.
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<double> azimuth(0, 180), ratio(0.3, 0.8);
  Errors map, byHand;
  for (int f = 0; f < kFields; ++f) {
    AnisotropicModel truth;
    truth.model = {std::getenv("SPH") ? VariogramModelKind::kSpherical : VariogramModelKind::kExponential, 0.1, 1.0, range};
    truth.azimuth = azimuth(random);
    truth.ratio = ratio(random);
    // Replaced after the draw, not instead of it, so the azimuths of the later fields stay the
    // same with ISO.
    if (iso) truth.ratio = 1;
    const std::vector<FieldPoint> points = AnisotropicField(truth, n, kSide, 100 + f);
    const VariogramFit omni = OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind);
    ASSERT_EQ(omni.status, FitStatus::kOk);
    const AnisotropyEstimate estimate = EstimateFromPoints(points, kInterval, kMaxDistance, omni);
    // Both methods get the same points and the same omnidirectional model, so they differ only in
    // how they find the axes.
    const ByHandEstimate hand = EstimateAnisotropyByHand(points, kInterval, kMaxDistance, omni.model);
    ASSERT_TRUE(HasEstimate(estimate));
    ASSERT_TRUE(hand.ok);
    map.Add(truth, estimate.model);
    byHand.Add(truth, hand.model);
    std::printf("field %2d: true %5.1f %.2f  map %5.1f %.2f (%d, wsse/iso %.2f)  by hand %5.1f %.2f\n", f,
                truth.azimuth, truth.ratio, estimate.model.azimuth, estimate.model.ratio,
                static_cast<int>(estimate.status), estimate.wsse / estimate.isotropicWsse,
                hand.model.azimuth, hand.model.ratio);
  }
  map.Print("map");
  byHand.Print("by hand");
  // Each method has added one result per field, so comparing the sums is comparing the means.
  EXPECT_LT(map.azimuthSum, byHand.azimuthSum);
  EXPECT_LT(map.ratioSum, byHand.ratioSum);
}

}  // namespace
