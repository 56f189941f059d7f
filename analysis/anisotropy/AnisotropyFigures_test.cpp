// The anisotropy estimate against the plain way by hand (directional
// semivariograms every 15 degrees, tolerance 22.5, a range fitted in each)
// on 24 seeded Gaussian random fields of 1,200 points with a known
// anisotropy: azimuths uniform over 0 to 180, ratios over 0.3 to 0.8,
// exponential and spherical models in turn. The figures are printed (they
// go in the README): the mean and worst azimuth error and the mean ratio
// error of both. Then isotropic fields, which should show no direction, and
// the soil sample, made without any. Drawing a field takes a Cholesky
// factor of 1,200 x 1,200 and the estimate a few hundred likelihoods, so
// these figures are made by optimised builds only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/run/RunAnalysis.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/PointsAnisotropy.h"
#include "analysis/testing/TestTables.h"

namespace {

constexpr int kCases = 24;
constexpr int kPoints = 1200;
constexpr double kSide = 100, kInterval = 2, kMaxDistance = 20;

#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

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
    std::printf("  %-9s azimuth error mean %5.2f max %5.2f deg, ratio error mean %.3f max %.3f\n",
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
  Errors estimate, byHand;
  int noDirection = 0;  // estimates that say no direction stands out
};

Comparison Compare(const std::vector<AnisotropicModel>& truths, int cases = kCases) {
  Comparison c;
  for (int k = 0; k < cases; ++k) {
    const AnisotropicModel& truth = truths[k];
    const std::vector<FieldPoint> points = AnisotropicField(truth, kPoints, kSide, 100 + k);
    const VariogramFit omni = OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind);
    EXPECT_EQ(omni.status, FitStatus::kOk) << k;
    const AnisotropyEstimate e = EstimateFromPoints(points, omni);
    const ByHandEstimate hand =
        EstimateAnisotropyByHand(points, kInterval, kMaxDistance, omni.model);
    EXPECT_TRUE(HasEstimate(e)) << k;
    EXPECT_TRUE(hand.ok) << k;
    c.estimate.Add(truth, e.model);
    c.byHand.Add(truth, hand.model);
    if (e.status == AnisotropyStatus::kNoDirection) ++c.noDirection;
    std::printf(
        "  case %2d %-11s true %5.1f %.2f  estimate %5.1f +- %4.1f %.2f +- %.2f %s  by hand %5.1f "
        "%.2f\n",
        k, ModelName(truth.model.kind), truth.azimuth, truth.ratio, e.model.azimuth, e.azimuthError,
        e.model.ratio, e.ratioError, e.status == AnisotropyStatus::kNoDirection ? "none" : "ok  ",
        hand.model.azimuth, hand.model.ratio);
  }
  return c;
}

TEST(AnisotropyFigures, GaussianRandomFields) {
  if (!kOptimised) GTEST_SKIP() << "minutes without optimisation";
  std::printf("Gaussian random fields of %d points, %d cases:\n", kPoints, kCases);
  const Comparison c = Compare(Truths(0.3, 0.8));
  c.estimate.Print("estimate");
  c.byHand.Print("by hand");
  EXPECT_LT(c.estimate.AzimuthMean(), c.byHand.AzimuthMean());
  EXPECT_LT(c.estimate.RatioMean(), c.byHand.RatioMean());
  EXPECT_LE(c.estimate.azimuthMax, 15);
  EXPECT_LE(c.noDirection, 2);
}

// Half as many fields, enough to show that hardly any isotropic field
// shows a direction.
TEST(AnisotropyFigures, IsotropicRandomFields) {
  if (!kOptimised) GTEST_SKIP() << "minutes without optimisation";
  constexpr int kIsotropicCases = kCases / 2;
  std::printf("Isotropic Gaussian random fields of %d points, %d cases:\n", kPoints,
              kIsotropicCases);
  const Comparison c = Compare(Truths(1, 1), kIsotropicCases);
  std::printf("  no direction stands out in %d of %d\n", c.noDirection, kIsotropicCases);
  EXPECT_GE(c.noDirection, kIsotropicCases - 1);
}

// The soil sample (samples/soil_samples.txt, 300 points made without any
// direction, though the square moving window that made them leaves their
// correlation a little longer along the diagonals than along the axes)
// with the best fits at the default lag parameters: every property either
// shows no direction, or states the spread of its estimate.
TEST(AnisotropyFigures, SoilSampleShowsNoDirection) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "soil.txt", ReadTextFile(DALK_SAMPLES_DIR "/soil_samples.txt"),
                               {2, 3, 4});
  RunRequest request;
  request.table = table.get();
  request.lags = {64, 64, 640};
  request.fit = ModelChoice::kBest;
  request.anisotropy = true;
  const RunReport report = RunAnalysis(request);
  ASSERT_EQ(report.outcome, RunOutcome::kWritten) << report.message;
  ASSERT_EQ(report.anisotropy.size(), 3u);
  std::printf("The soil sample:\n");
  int noDirection = 0;
  for (const PropertyAnisotropy& property : report.anisotropy) {
    const AnisotropyEstimate& e = property.estimate;
    std::printf("  %-3s %-11s azimuth %5.1f +- %5.1f ratio %.2f +- %.2f %s\n",
                property.name.GetString(), e.modelName.c_str(), e.model.azimuth, e.azimuthError,
                e.model.ratio, e.ratioError,
                e.status == AnisotropyStatus::kNoDirection ? "no direction" : "");
    ASSERT_TRUE(HasEstimate(e)) << property.name;
    EXPECT_TRUE(e.status == AnisotropyStatus::kNoDirection ||
                (std::isfinite(e.azimuthError) && std::isfinite(e.ratioError)))
        << property.name;
    noDirection += e.status == AnisotropyStatus::kNoDirection;
  }
  EXPECT_GE(noDirection, 2);
}

}  // namespace
