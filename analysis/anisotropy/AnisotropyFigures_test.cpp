// The anisotropy estimate from the semivariogram map against the baseline
// done by hand (directional semivariograms every 15 degrees, tolerance 22.5)
// over 20 seeded cases with a known anisotropy, azimuths uniform over 0 to
// 180 and ratios over 0.3 to 0.8, exponential and spherical models in turn.
// Two sets of figures are printed: on the expected semivariances of the
// model at the pairs of random points, which shows each method's own error
// free of noise, and on Gaussian random fields, where the sampling noise of
// a single field adds its share. Drawing the fields takes a Cholesky factor
// of 1,000 x 1,000 each, so their figures are made by optimised builds only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/PointsAnisotropy.h"
#include "analysis/testing/SemivariogramMapLoop.h"

namespace {

constexpr int kCases = 20;
constexpr int kPoints = 1000;
constexpr double kSide = 100, kInterval = 2, kMaxDistance = 20;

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
  double AzimuthMean() const { return azimuthSum / count; }
  double RatioMean() const { return ratioSum / count; }
  void Print(const char* name) const {
    std::printf("  %-8s azimuth error mean %5.2f max %5.2f deg, ratio error mean %.3f max %.3f\n",
                name, AzimuthMean(), azimuthMax, RatioMean(), ratioMax);
  }
};

// The known models of the cases, from one seed.
std::vector<AnisotropicModel> Truths(double ratioLow, double ratioHigh) {
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<double> azimuth(0, 180), ratio(ratioLow, ratioHigh);
  std::vector<AnisotropicModel> truths(kCases);
  for (int k = 0; k < kCases; ++k) {
    AnisotropicModel& m = truths[k];
    m.model = k % 2 ? VariogramModel{VariogramModelKind::kSpherical, 0.1, 1.0, 12}
                    : VariogramModel{VariogramModelKind::kExponential, 0.1, 1.0, 5};
    m.azimuth = azimuth(random);
    m.ratio = ratio(random);
  }
  return truths;
}

struct Comparison {
  Errors map, byHand;
  int noDirection = 0;  // map estimates that say no direction stands out
};

// Both estimates per case, from the fields' values or with `expected` from
// the models' expected semivariances at the same points.
Comparison Compare(const std::vector<AnisotropicModel>& truths, bool expected) {
  Comparison c;
  for (int k = 0; k < kCases; ++k) {
    const AnisotropicModel& truth = truths[k];
    const std::vector<FieldPoint> points = expected
                                               ? RandomLocations(kPoints, kSide, 100 + k)
                                               : AnisotropicField(truth, kPoints, kSide, 100 + k);
    const VariogramModelKind kind = truth.model.kind;
    const VariogramFit omni =
        expected
            ? FitVariogram(
                  ExpectedDirectionalClasses(points, kInterval, kMaxDistance, 0, 90, truth), kind)
            : OmnidirectionalFit(points, kInterval, kMaxDistance, kind);
    EXPECT_EQ(omni.status, FitStatus::kOk) << k;
    const std::vector<MapCell> cells = expected
                                           ? ExpectedMapLoop(points, kInterval, kMaxDistance, truth)
                                           : SemivariogramMapLoop(points, kInterval, kMaxDistance);
    const double variance = truth.model.nugget + truth.model.partialSill;
    const AnisotropyEstimate map =
        EstimateAnisotropy(cells, kInterval, expected ? variance : SampleVariance(points), omni);
    const ByHandEstimate hand = EstimateAnisotropyByHand(points, kInterval, kMaxDistance,
                                                         omni.model, expected ? &truth : nullptr);
    EXPECT_TRUE(HasEstimate(map)) << k;
    EXPECT_TRUE(hand.ok) << k;
    c.map.Add(truth, map.model);
    c.byHand.Add(truth, hand.model);
    if (map.status == AnisotropyStatus::kNoDirection) ++c.noDirection;
    std::printf(
        "  case %2d %-11s true %5.1f %.2f  map %5.1f %.2f %s (WSSE %.2f of isotropic)  by hand "
        "%5.1f %.2f\n",
        k, ModelName(kind), truth.azimuth, truth.ratio, map.model.azimuth, map.model.ratio,
        map.status == AnisotropyStatus::kNoDirection ? "none" : "ok  ",
        map.wsse / map.isotropicWsse, hand.model.azimuth, hand.model.ratio);
  }
  return c;
}

TEST(AnisotropyFigures, ExpectedSemivariances) {
  std::printf("Expected semivariances, %d cases:\n", kCases);
  const Comparison c = Compare(Truths(0.3, 0.8), true);
  c.map.Print("map");
  c.byHand.Print("by hand");
  EXPECT_LT(c.map.AzimuthMean(), 1);
  EXPECT_LT(c.map.RatioMean(), 0.02);
  EXPECT_LT(c.map.AzimuthMean(), c.byHand.AzimuthMean());
  EXPECT_LT(c.map.RatioMean(), c.byHand.RatioMean());
  EXPECT_EQ(c.noDirection, 0);
}

#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

TEST(AnisotropyFigures, GaussianRandomFields) {
  if (!kOptimised) GTEST_SKIP() << "60 s and more without optimisation";
  std::printf("Gaussian random fields of %d points, %d cases:\n", kPoints, kCases);
  const Comparison c = Compare(Truths(0.3, 0.8), false);
  c.map.Print("map");
  c.byHand.Print("by hand");
  EXPECT_LT(c.map.AzimuthMean(), 10);
  EXPECT_LT(c.map.RatioMean(), 0.1);
  EXPECT_LE(c.noDirection, 2);
}

TEST(AnisotropyFigures, IsotropicRandomFields) {
  if (!kOptimised) GTEST_SKIP() << "60 s and more without optimisation";
  std::printf("Isotropic Gaussian random fields of %d points, %d cases:\n", kPoints, kCases);
  const Comparison c = Compare(Truths(1, 1), false);
  c.map.Print("map");
  c.byHand.Print("by hand");
  std::printf("  no direction stands out in %d of %d\n", c.noDirection, kCases);
  EXPECT_GE(c.noDirection, 14);
  // No ratio exceeds 1, so the mean ratio is 1 less the mean error.
  EXPECT_GT(1 - c.map.RatioMean(), 0.8);
}

}  // namespace
