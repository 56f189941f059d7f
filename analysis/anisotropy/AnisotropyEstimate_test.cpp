#include "analysis/anisotropy/AnisotropyEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/PointsAnisotropy.h"
#include "analysis/testing/SemivariogramMapLoop.h"

namespace {

using Kind = VariogramModelKind;

std::string Describe(const AnisotropyEstimate& e) {
  return "status " + std::to_string(static_cast<int>(e.status)) + " azimuth " +
         std::to_string(e.model.azimuth) + " ratio " + std::to_string(e.model.ratio) + " major " +
         std::to_string(MajorRange(e.model)) + " wsse/isotropic " +
         std::to_string(e.wsse / e.isotropicWsse);
}

AnisotropicModel Truth(Kind kind, double azimuth, double ratio, double majorRange) {
  AnisotropicModel m;
  m.model = {kind, 0.1, 1.0, majorRange};
  m.azimuth = azimuth;
  m.ratio = ratio;
  return m;
}

VariogramFit OkFit(const VariogramModel& model) {
  VariogramFit fit;
  fit.status = FitStatus::kOk;
  fit.model = model;
  return fit;
}

// A 21 x 21 map with cells 5 m wide whose semivariances are those of `m`
// averaged over each cell (as pairs spread evenly over it would give), with
// pair counts that fall off away from the centre as a map's do.
std::vector<MapCell> ModelMap(const AnisotropicModel& m) {
  std::vector<MapCell> cells;
  for (int row = 0; row < 21; ++row) {
    for (int column = 0; column < 21; ++column) {
      MapCell c;
      c.dx = -50 + 5.0 * column;
      c.dy = 50 - 5.0 * row;
      c.pairs = 400 - 3 * (std::abs(row - 10) + std::abs(column - 10));
      constexpr int kSteps = 16;
      for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
          c.gamma += AnisotropicValue(m, c.dx + 5 * ((i + 0.5) / kSteps - 0.5),
                                      c.dy + 5 * ((j + 0.5) / kSteps - 0.5));
        }
      }
      c.gamma /= kSteps * kSteps;
      cells.push_back(c);
    }
  }
  return cells;
}

// The plain map loop the end-to-end tests rely on, by hand: C = 2, W = 1, so
// K = 5, xul = -2.5, yul = 2.5. A pair on the top edge (dy = yul) lands in
// the top row, its opposite on the bottom edge in the bottom row (clamped to
// K - 1), so the two are not mirror images of each other.
TEST(SemivariogramMapLoop, PlacesOrderedPairsByTheCellRule) {
  const std::vector<FieldPoint> points = {{0, 0, 0}, {1, 0, 2}, {0.5, 2.5, 1}};
  const std::vector<MapCell> cells = SemivariogramMapLoop(points, 1, 2);
  ASSERT_EQ(cells.size(), 25u);
  EXPECT_EQ(cells.front().dx, -2);
  EXPECT_EQ(cells.front().dy, 2);
  EXPECT_EQ(cells[1].dx, -1);  // left to right within a row
  EXPECT_EQ(cells.back().dx, 2);
  EXPECT_EQ(cells.back().dy, -2);
  const struct {
    double dx, dy, gamma;
  } filled[] = {
      {1, 0, 2},     // B - A = (1, 0)
      {-1, 0, 2},    // A - B
      {1, 2, 0.5},   // C - A = (0.5, 2.5): top edge, column 3
      {0, -2, 0.5},  // A - C = (-0.5, -2.5): bottom edge, column 2
      {0, 2, 0.5},   // C - B = (-0.5, 2.5)
      {1, -2, 0.5},  // B - C = (0.5, -2.5)
  };
  int found = 0;
  for (const MapCell& c : cells) {
    bool expected = false;
    for (const auto& f : filled) {
      if (c.dx == f.dx && c.dy == f.dy) {
        EXPECT_EQ(c.pairs, 1) << c.dx << "," << c.dy;
        EXPECT_EQ(c.gamma, f.gamma) << c.dx << "," << c.dy;
        expected = true;
        ++found;
      }
    }
    if (!expected) {
      EXPECT_EQ(c.pairs, 0) << c.dx << "," << c.dy;
      EXPECT_TRUE(std::isnan(c.gamma)) << c.dx << "," << c.dy;
    }
  }
  EXPECT_EQ(found, 6);
}

// On noise-free cells the fit finds the model, whatever the model, on either
// side of the wrap at 180 degrees; what is left is the error of taking the
// model at the centre of the cells away from the origin.
TEST(AnisotropyEstimate, RecoversTheModelOfExactCells) {
  const AnisotropicModel cases[] = {
      Truth(Kind::kSpherical, 30, 0.5, 30),   Truth(Kind::kExponential, 120, 0.3, 12),
      Truth(Kind::kGaussian, 178, 0.6, 20),   Truth(Kind::kSpherical, 2, 0.2, 40),
      Truth(Kind::kExponential, 90, 0.7, 15),
  };
  for (const AnisotropicModel& truth : cases) {
    const AnisotropyEstimate e = EstimateAnisotropy(ModelMap(truth), 5, 1.1, OkFit(truth.model));
    const std::string name = std::string(ModelName(truth.model.kind)) + " " +
                             std::to_string(truth.azimuth) + " " + std::to_string(truth.ratio);
    EXPECT_EQ(e.status, AnisotropyStatus::kOk) << name << ": " << Describe(e);
    EXPECT_NEAR(AxisAngle(e.model.azimuth, truth.azimuth), 0, 0.2) << name << ": " << Describe(e);
    EXPECT_NEAR(e.model.ratio, truth.ratio, 0.01) << name << ": " << Describe(e);
    EXPECT_NEAR(MajorRange(e.model), MajorRange(truth), 0.02 * MajorRange(truth))
        << name << ": " << Describe(e);
    EXPECT_LT(e.wsse, 0.01 * e.isotropicWsse) << name << ": " << Describe(e);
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
  truth.model.nugget *= 1e9, truth.model.partialSill *= 1e9;
  const AnisotropyEstimate scaled =
      EstimateAnisotropy(ModelMap(truth), 5, 1.1e9, OkFit(truth.model));
  EXPECT_NEAR(scaled.model.azimuth, plain.model.azimuth, 1e-6);
  EXPECT_NEAR(scaled.model.ratio, plain.model.ratio, 1e-6);
  EXPECT_NEAR(MajorRange(scaled.model), MajorRange(plain.model), 1e-6);
}

// Exact cells of an isotropic model: a ratio of 1, and no direction.
TEST(AnisotropyEstimate, ExactIsotropicCellsHaveNoDirection) {
  for (Kind kind : {Kind::kSpherical, Kind::kExponential}) {
    const AnisotropicModel truth = Truth(kind, 0, 1, 20);
    const AnisotropyEstimate e = EstimateAnisotropy(ModelMap(truth), 5, 1.1, OkFit(truth.model));
    EXPECT_EQ(e.status, AnisotropyStatus::kNoDirection) << Describe(e);
    EXPECT_GT(e.model.ratio, 0.999) << Describe(e);
    EXPECT_NEAR(MajorRange(e.model), 20, 0.2) << Describe(e);
  }
}

// A weak anisotropy in exact cells: real, but too close to 1 to stand out.
TEST(AnisotropyEstimate, RatioAboveTheBoundHasNoDirection) {
  const AnisotropicModel truth = Truth(Kind::kExponential, 45, 0.85, 20);
  const AnisotropyEstimate e = EstimateAnisotropy(ModelMap(truth), 5, 1.1, OkFit(truth.model));
  EXPECT_EQ(e.status, AnisotropyStatus::kNoDirection) << Describe(e);
  EXPECT_NEAR(e.model.ratio, 0.85, 0.01) << Describe(e);
  EXPECT_NEAR(e.model.azimuth, 45, 0.2) << Describe(e);
}

constexpr double kSide = 100, kInterval = 2, kMaxDistance = 20;
constexpr int kPoints = 1000;

// Generated fields, end to end: the omnidirectional fit, the map of the
// points, the estimate. A single field carries sampling noise of its own
// (AnisotropyFigures_test), so the tolerance is 12 degrees and 0.12 in the
// ratio, for clear anisotropies.
TEST(AnisotropyEstimate, RecoversAzimuthAndRatioOfGeneratedFields) {
  const struct {
    AnisotropicModel truth;
    uint64_t seed;
  } cases[] = {
      {Truth(Kind::kExponential, 30, 0.4, 5), 1}, {Truth(Kind::kExponential, 135, 0.5, 6), 2},
      {Truth(Kind::kSpherical, 80, 0.5, 12), 3},  {Truth(Kind::kSpherical, 170, 0.3, 15), 4},
      {Truth(Kind::kGaussian, 55, 0.5, 6), 5},
  };
  for (const auto& c : cases) {
    const std::vector<FieldPoint> points = AnisotropicField(c.truth, kPoints, kSide, c.seed);
    const VariogramFit omni =
        OmnidirectionalFit(points, kInterval, kMaxDistance, c.truth.model.kind);
    ASSERT_EQ(omni.status, FitStatus::kOk);
    const AnisotropyEstimate e = EstimateFromPoints(points, kInterval, kMaxDistance, omni);
    const std::string name = std::string(ModelName(c.truth.model.kind)) + " " +
                             std::to_string(c.truth.azimuth) + " " + std::to_string(c.truth.ratio);
    EXPECT_EQ(e.status, AnisotropyStatus::kOk) << name << ": " << Describe(e);
    EXPECT_LE(AxisAngle(e.model.azimuth, c.truth.azimuth), 12) << name << ": " << Describe(e);
    EXPECT_NEAR(e.model.ratio, c.truth.ratio, 0.12) << name << ": " << Describe(e);
  }
}

std::vector<FieldPoint> OnALine(int count, double azimuth, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> along(0, 100);
  std::vector<FieldPoint> points(count);
  for (FieldPoint& p : points) {
    const double t = along(random);
    p.x = 10 + t * std::sin(azimuth * std::numbers::pi / 180);
    p.y = 20 + t * std::cos(azimuth * std::numbers::pi / 180);
  }
  DrawFieldValues(Truth(Kind::kExponential, 0, 1, 5), points, seed);
  return points;
}

// Data that cannot show a direction give no estimate, and say why.
TEST(AnisotropyEstimate, DegenerateData) {
  const AnisotropicModel field = Truth(Kind::kExponential, 30, 0.5, 5);
  std::vector<FieldPoint> equal = AnisotropicField(field, 300, kSide, 7);
  for (FieldPoint& p : equal) p.z = 3.25;
  const struct {
    const char* name;
    std::vector<FieldPoint> points;
    AnisotropyStatus status;
  } cases[] = {
      {"three points", AnisotropicField(field, 3, kSide, 1), AnisotropyStatus::kTooFewCells},
      // 40 points: 1,560 ordered pairs over 441 cells, hardly a cell with 5.
      {"sparse points", AnisotropicField(field, 40, kSide, 2), AnisotropyStatus::kTooFewCells},
      {"all values equal", equal, AnisotropyStatus::kNoModel},
      {"a line at 90 degrees", OnALine(300, 90, 3), AnisotropyStatus::kOneDirection},
      {"a line at 30 degrees", OnALine(300, 30, 4), AnisotropyStatus::kOneDirection},
      {"a line at 161 degrees", OnALine(300, 161, 5), AnisotropyStatus::kOneDirection},
  };
  for (const auto& c : cases) {
    VariogramFit omni = OmnidirectionalFit(c.points, kInterval, kMaxDistance, Kind::kExponential);
    // Where the points give no fit of their own, a valid one shows that the
    // map alone decides.
    if (c.status != AnisotropyStatus::kNoModel && omni.status != FitStatus::kOk) {
      omni = OkFit(field.model);
    }
    const AnisotropyEstimate e = EstimateFromPoints(c.points, kInterval, kMaxDistance, omni);
    EXPECT_EQ(e.status, c.status) << c.name << ": " << Describe(e);
    EXPECT_FALSE(HasEstimate(e)) << c.name;
  }
}

// Without a usable omnidirectional model or variance there is nothing to
// make anisotropic, however good the map.
TEST(AnisotropyEstimate, NeedsAModelWithAPartialSill) {
  const AnisotropicModel truth = Truth(Kind::kSpherical, 30, 0.5, 30);
  const std::vector<MapCell> cells = ModelMap(truth);
  VariogramFit failed;
  failed.status = FitStatus::kAllZero;
  VariogramModel pureNugget = truth.model;
  pureNugget.partialSill = 0;
  const struct {
    const char* name;
    VariogramFit omni;
    double variance;
  } cases[] = {
      {"failed fit", failed, 1.1},
      {"pure nugget", OkFit(pureNugget), 1.1},
      {"variance 0", OkFit(truth.model), 0},
      {"variance NaN", OkFit(truth.model), std::nan("")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EstimateAnisotropy(cells, 5, c.variance, c.omni).status, AnisotropyStatus::kNoModel)
        << c.name;
  }
  // Cells with fewer than 5 pairs are left out: four pairs each is no map.
  std::vector<MapCell> thin = cells;
  for (MapCell& c : thin) c.pairs = 4;
  EXPECT_EQ(EstimateAnisotropy(thin, 5, 1.1, OkFit(truth.model)).status,
            AnisotropyStatus::kTooFewCells);
}

}  // namespace
