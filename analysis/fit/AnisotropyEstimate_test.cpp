/*
 * Checks the anisotropy estimate in two ways. ModelMap computes map cells straight from a known
 * model, so EstimateAnisotropy must give that model back almost to the digit. AnisotropicField
 * draws points from a known model and a fixed seed, which go through OmnidirectionalFit and then
 * EstimateFromPoints, so only loose agreement is asked. In both, the omnidirectional fit comes
 * first and is handed to the estimate; the exact tests replace it by OkFit with the true model.
 */
#include "analysis/fit/AnisotropyEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/PointsAnisotropy.h"
#include "analysis/testing/SemivariogramMapLoop.h"

namespace {

using Kind = VariogramModelKind;

// Text for failure messages. The last figure compares the two fits: below 1, the anisotropic model
// leaves a smaller error than the isotropic one.
std::string Describe(const AnisotropyEstimate& e) {
  return "status " + std::to_string(static_cast<int>(e.status)) + " azimuth " +
         std::to_string(e.model.azimuth) + " ratio " + std::to_string(e.model.ratio) +
         " major " + std::to_string(MajorRange(e.model)) + " wsse/isotropic " +
         std::to_string(e.wsse / e.isotropicWsse);
}

// The nugget of 0.1 and partial sill of 1.0 make a sill of 1.1, the number the exact tests pass to
// EstimateAnisotropy.
AnisotropicModel Truth(Kind kind, double azimuth, double ratio, double majorRange) {
  AnisotropicModel m;
  m.model = {kind, 0.1, 1.0, majorRange};
  m.azimuth = azimuth;
  m.ratio = ratio;
  return m;
}

// Sets the status and the model only; the other members keep their defaults.
VariogramFit OkFit(const VariogramModel& model) {
  VariogramFit fit;
  fit.status = FitStatus::kOk;
  fit.model = model;
  return fit;
}

// A 21 x 21 map with cells 5 m wide whose semivariances are exactly those of
// `m`, with pair counts that fall off away from the centre as a map's do.
std::vector<MapCell> ModelMap(const AnisotropicModel& m) {
  std::vector<MapCell> cells;
  for (int row = 0; row < 21; ++row) {
    for (int column = 0; column < 21; ++column) {
      MapCell c;
      c.dx = -50 + 5.0 * column;
      // Rows run from north to south: row 0 lies at dy = 50 and row 20 at -50. Row 10, column 10
      // is the separation (0, 0), where gamma is 0 despite the nugget.
      c.dy = 50 - 5.0 * row;
      // From 400 pairs at the centre down to 400 - 3 * 20 = 340 in the corners, so no cell is left
      // without pairs.
      c.pairs = 400 - 3 * (std::abs(row - 10) + std::abs(column - 10));
      c.gamma = AnisotropicValue(m, c.dx, c.dy);
      cells.push_back(c);
    }
  }
  return cells;
}

// On noise-free cells the fit finds the model exactly, whatever the model,
// on either side of the wrap at 180 degrees.
TEST(AnisotropyEstimate, RecoversTheModelOfExactCells) {
  const AnisotropicModel cases[] = {
      Truth(Kind::kSpherical, 30, 0.5, 30),    Truth(Kind::kExponential, 120, 0.3, 12),
      Truth(Kind::kGaussian, 178, 0.6, 20),    Truth(Kind::kSpherical, 2, 0.2, 40),
      Truth(Kind::kExponential, 90, 0.8, 15),
  };
  for (const AnisotropicModel& truth : cases) {
    const AnisotropyEstimate e = EstimateAnisotropy(ModelMap(truth), 5, 1.1, OkFit(truth.model));
    const std::string name = std::string(ModelName(truth.model.kind)) + " " +
                             std::to_string(truth.azimuth) + " " + std::to_string(truth.ratio);
    EXPECT_EQ(e.status, AnisotropyStatus::kOk) << name << ": " << Describe(e);
    // Compared as an angle between axes: near the wrap, a plain difference of 179.9 and 0.1 would
    // come out near 180 for axes that almost coincide.
    EXPECT_NEAR(AxisAngle(e.model.azimuth, truth.azimuth), 0, 0.01) << name << ": " << Describe(e);
    EXPECT_NEAR(e.model.ratio, truth.ratio, 1e-4) << name << ": " << Describe(e);
    EXPECT_NEAR(MajorRange(e.model), MajorRange(truth), 1e-3 * MajorRange(truth)) << name;
    EXPECT_NEAR(e.wsse, 0, 1e-9) << name;
    // Every truth here has a ratio below 1, so a model without direction cannot match the cells.
    EXPECT_GT(e.isotropicWsse, 0) << name;
    // The nugget, partial sill and kind are the omnidirectional fit's.
    EXPECT_EQ(e.model.model.kind, truth.model.kind) << name;
    EXPECT_EQ(e.model.model.nugget, truth.model.nugget) << name;
    EXPECT_EQ(e.model.model.partialSill, truth.model.partialSill) << name;
    EXPECT_TRUE(e.model.azimuth >= 0 && e.model.azimuth < 180) << name;
  }
}

// The same cells in other units give the same axes.
TEST(AnisotropyEstimate, IndependentOfTheScaleOfTheValues) {
  AnisotropicModel truth = Truth(Kind::kSpherical, 60, 0.4, 30);
  const AnisotropyEstimate plain = EstimateAnisotropy(ModelMap(truth), 5, 1.1, OkFit(truth.model));
  // Semivariances are in squared units, so 1e9 here is data multiplied by about 31623. The range
  // stays, being a distance, and `plain` must be computed before this line changes the truth.
  truth.model.nugget *= 1e9, truth.model.partialSill *= 1e9;
  const AnisotropyEstimate scaled = EstimateAnisotropy(ModelMap(truth), 5, 1.1e9, OkFit(truth.model));
  EXPECT_NEAR(scaled.model.azimuth, plain.model.azimuth, 1e-6);
  EXPECT_NEAR(scaled.model.ratio, plain.model.ratio, 1e-6);
  EXPECT_NEAR(MajorRange(scaled.model), MajorRange(plain.model), 1e-6);
}

// Ten intervals of 5 make up the maximum distance of 50, half the side.
constexpr double kSide = 100, kInterval = 5, kMaxDistance = 50;
constexpr int kPoints = 1000;

// Generated fields, end to end: the omnidirectional fit, the map of the
// points, the estimate. Tolerance: 10 degrees and 0.12 in the ratio.
TEST(AnisotropyEstimate, RecoversAzimuthAndRatioOfGeneratedFields) {
  const struct {
    AnisotropicModel truth;
    uint64_t seed;
  } cases[] = {
      {Truth(Kind::kExponential, 30, 0.4, 12), 1},
      {Truth(Kind::kExponential, 135, 0.6, 12), 2},
      {Truth(Kind::kSpherical, 80, 0.5, 35), 3},
      {Truth(Kind::kSpherical, 170, 0.3, 40), 4},
      {Truth(Kind::kGaussian, 55, 0.5, 15), 5},
  };
  for (const auto& c : cases) {
    const std::vector<FieldPoint> points = AnisotropicField(c.truth, kPoints, kSide, c.seed);
    // The fit is given the true kind, so a miss below concerns the axes rather than the choice of
    // model.
    const VariogramFit omni = OmnidirectionalFit(points, kInterval, kMaxDistance, c.truth.model.kind);
    // Asserted because the estimate builds on this fit; a failure ends the test and skips the
    // remaining cases.
    ASSERT_EQ(omni.status, FitStatus::kOk);
    const AnisotropyEstimate e = EstimateFromPoints(points, kInterval, kMaxDistance, omni);
    const std::string name = std::string(ModelName(c.truth.model.kind)) + " " +
                             std::to_string(c.truth.azimuth) + " " + std::to_string(c.truth.ratio);
    EXPECT_EQ(e.status, AnisotropyStatus::kOk) << name << ": " << Describe(e);
    EXPECT_LE(AxisAngle(e.model.azimuth, c.truth.azimuth), 10) << name << ": " << Describe(e);
    EXPECT_NEAR(e.model.ratio, c.truth.ratio, 0.12) << name << ": " << Describe(e);
  }
}

// An isotropic field: a ratio near 1, and no direction stands out.
TEST(AnisotropyEstimate, IsotropicFieldsHaveNoDirection) {
  for (uint64_t seed : {11, 12, 13, 14}) {
    // Odd seeds give an exponential field of range 12, even ones a spherical field of range 30.
    // With a ratio of 1 the azimuth 0 has no effect.
    const AnisotropicModel truth = Truth(seed % 2 ? Kind::kExponential : Kind::kSpherical, 0, 1,
                                         seed % 2 ? 12 : 30);
    const std::vector<FieldPoint> points = AnisotropicField(truth, kPoints, kSide, seed);
    const VariogramFit omni = OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind);
    const AnisotropyEstimate e = EstimateFromPoints(points, kInterval, kMaxDistance, omni);
    EXPECT_EQ(e.status, AnisotropyStatus::kNoDirection) << seed << ": " << Describe(e);
    // The model is filled in even with the status kNoDirection, so its ratio can still be read.
    EXPECT_GT(e.model.ratio, 0.75) << seed << ": " << Describe(e);
  }
}

}  // namespace
