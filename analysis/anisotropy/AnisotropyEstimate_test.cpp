#include "analysis/anisotropy/AnisotropyEstimate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/NestedFit.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/PointsAnisotropy.h"

namespace {

using Kind = VariogramModelKind;

constexpr double kSide = 100, kInterval = 2, kMaxDistance = 20;
constexpr int kPoints = 600;

std::string Describe(const AnisotropyEstimate& e) {
  return "status " + std::to_string(static_cast<int>(e.status)) + " azimuth " +
         std::to_string(e.model.azimuth) + " +- " + std::to_string(e.azimuthError) + " ratio " +
         std::to_string(e.model.ratio) + " +- " + std::to_string(e.ratioError) + " major " +
         std::to_string(MajorRange(e.model));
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
  fit.nested = NestedModelOf(model);
  return fit;
}

// Generated fields, end to end: the omnidirectional fit, then the estimate
// from it and the points. A single field carries sampling noise of its own
// (AnisotropyFigures_test), so the tolerance is 12 degrees and 0.12 in the
// ratio, for clear anisotropies; each standard error covers its own error
// within three of it.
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
    const AnisotropyEstimate e = EstimateFromPoints(points, omni);
    SCOPED_TRACE(std::string(ModelName(c.truth.model.kind)) + " " +
                 std::to_string(c.truth.azimuth) + " " + std::to_string(c.truth.ratio) + ": " +
                 Describe(e));
    EXPECT_EQ(e.status, AnisotropyStatus::kOk);
    EXPECT_EQ(e.points, static_cast<size_t>(kPoints));
    EXPECT_EQ(e.modelName, ModelName(c.truth.model.kind));
    EXPECT_EQ(e.model.model.kind, c.truth.model.kind);
    const double azimuthError = AxisAngle(e.model.azimuth, c.truth.azimuth);
    EXPECT_LE(azimuthError, 12);
    EXPECT_NEAR(e.model.ratio, c.truth.ratio, 0.12);
    EXPECT_LE(azimuthError, 3 * e.azimuthError);
    EXPECT_LE(std::fabs(e.model.ratio - c.truth.ratio), 3 * e.ratioError);
    EXPECT_GE(e.model.azimuth, 0);
    EXPECT_LT(e.model.azimuth, 180);
    // The whole model: the nugget, then the structure at the azimuth and
    // ratio, with the major range and the sills of the table.
    ASSERT_EQ(e.nested.terms.size(), 2u);
    EXPECT_EQ(e.nested.terms[0].kind, TermKind::kNugget);
    EXPECT_EQ(e.nested.terms[0].partialSill, e.model.model.nugget);
    EXPECT_EQ(e.nested.terms[1].partialSill, e.model.model.partialSill);
    EXPECT_EQ(e.nested.terms[1].range, MajorRange(e.model));
    EXPECT_EQ(e.nested.terms[1].azimuth, e.model.azimuth);
    EXPECT_EQ(e.nested.terms[1].ratio, e.model.ratio);
    // The sill comes out near the field's, 1.1.
    EXPECT_NEAR(e.model.model.nugget + e.model.model.partialSill, 1.1, 0.35);
  }
}

// An isotropic field shows no direction: its ratio lies within three of its
// standard errors of 1.
TEST(AnisotropyEstimate, IsotropicFieldsHaveNoDirection) {
  for (uint64_t seed : {11, 12, 13}) {
    const AnisotropicModel truth = Truth(Kind::kExponential, 0, 1, 5);
    const std::vector<FieldPoint> points = AnisotropicField(truth, kPoints, kSide, seed);
    const AnisotropyEstimate e = EstimateFromPoints(
        points, OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind));
    EXPECT_EQ(e.status, AnisotropyStatus::kNoDirection) << seed << ": " << Describe(e);
    EXPECT_TRUE(HasEstimate(e));
    EXPECT_GE(e.model.ratio + kRatioErrors * e.ratioError, 1) << seed << ": " << Describe(e);
  }
}

// Every kind with a sill takes the anisotropy, nested fits too: each
// structure gets the same azimuth and ratio, the ranges one factor.
TEST(AnisotropyEstimate, NestedAndMaternFitsTurnEveryStructure) {
  const AnisotropicModel truth = Truth(Kind::kExponential, 60, 0.4, 6);
  const std::vector<FieldPoint> points = AnisotropicField(truth, kPoints, kSide, 21);
  const std::vector<VariogramClass> classes =
      DirectionalClasses(points, kInterval, kMaxDistance, 0, 90);
  for (const char* kinds : {"sph+sph", "mat", "exp+gau"}) {
    FitRequest request;
    std::string error;
    ASSERT_TRUE(ParseFitKinds(kinds, request, error)) << error;
    const VariogramFit omni = FitRequested(classes, request);
    ASSERT_EQ(omni.status, FitStatus::kOk) << kinds;
    const AnisotropyEstimate e = EstimateFromPoints(points, omni);
    SCOPED_TRACE(std::string(kinds) + ": " + Describe(e));
    EXPECT_EQ(e.status, AnisotropyStatus::kOk);
    EXPECT_LE(AxisAngle(e.model.azimuth, truth.azimuth), 10);
    EXPECT_NEAR(e.model.ratio, truth.ratio, 0.15);
    // The structures in the fit's order, each range by the same factor.
    std::vector<ModelTerm> fitted, turned;
    for (const ModelTerm& term : omni.nested.terms) {
      if (term.kind != TermKind::kNugget) fitted.push_back(term);
    }
    for (const ModelTerm& term : e.nested.terms) {
      if (term.kind != TermKind::kNugget) turned.push_back(term);
    }
    ASSERT_EQ(turned.size(), fitted.size());
    const double factor = turned[0].range / fitted[0].range;
    for (size_t t = 0; t < turned.size(); ++t) {
      EXPECT_EQ(turned[t].kind, fitted[t].kind);
      EXPECT_EQ(turned[t].kappa, fitted[t].kappa);
      EXPECT_EQ(turned[t].azimuth, e.model.azimuth);
      EXPECT_EQ(turned[t].ratio, e.model.ratio);
      EXPECT_NEAR(turned[t].range / fitted[t].range, factor, 1e-12 * factor);
    }
  }
}

// The same values in other units give the same directions and ranges, the
// sills scaled by the square of the unit.
TEST(AnisotropyEstimate, IndependentOfTheScaleOfTheValues) {
  const AnisotropicModel truth = Truth(Kind::kSpherical, 110, 0.5, 12);
  std::vector<FieldPoint> points = AnisotropicField(truth, kPoints, kSide, 31);
  const VariogramFit omni = OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind);
  const AnisotropyEstimate plain = EstimateFromPoints(points, omni);
  for (FieldPoint& p : points) p.z = 1e6 * p.z + 5e7;
  const AnisotropyEstimate scaled = EstimateFromPoints(
      points, OmnidirectionalFit(points, kInterval, kMaxDistance, truth.model.kind));
  EXPECT_EQ(scaled.status, plain.status);
  EXPECT_NEAR(scaled.model.azimuth, plain.model.azimuth, 0.05);
  EXPECT_NEAR(scaled.model.ratio, plain.model.ratio, 1e-3);
  EXPECT_NEAR(MajorRange(scaled.model), MajorRange(plain.model), 1e-3 * MajorRange(plain.model));
  EXPECT_NEAR(scaled.model.model.partialSill / 1e12, plain.model.model.partialSill,
              1e-3 * plain.model.model.partialSill);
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
      {"three points", AnisotropicField(field, 3, kSide, 1), AnisotropyStatus::kTooFewPoints},
      {"29 points", AnisotropicField(field, 29, kSide, 2), AnisotropyStatus::kTooFewPoints},
      {"all values equal", equal, AnisotropyStatus::kNoModel},
      {"a line at 90 degrees", OnALine(300, 90, 3), AnisotropyStatus::kOneDirection},
      {"a line at 30 degrees", OnALine(300, 30, 4), AnisotropyStatus::kOneDirection},
      {"a line at 161 degrees", OnALine(300, 161, 5), AnisotropyStatus::kOneDirection},
  };
  for (const auto& c : cases) {
    // A valid fit shows that the points alone decide.
    const AnisotropyEstimate e = EstimateFromPoints(c.points, OkFit(field.model));
    EXPECT_EQ(e.status, c.status) << c.name << ": " << Describe(e);
    EXPECT_FALSE(HasEstimate(e)) << c.name;
  }
  // Values that are not numbers are no points.
  std::vector<FieldPoint> some = AnisotropicField(field, 40, kSide, 8);
  PropertyPoints missing = PropertyPointsOfField(some);
  for (size_t i = 0; i < 15; ++i) missing.value[i] = std::nan("");
  EXPECT_EQ(EstimateAnisotropy(missing, OkFit(field.model)).status,
            AnisotropyStatus::kTooFewPoints);
}

// Without a fitted model with a sill and a partial sill there is nothing to
// make anisotropic, however many the points.
TEST(AnisotropyEstimate, NeedsAModelWithASill) {
  const AnisotropicModel truth = Truth(Kind::kSpherical, 30, 0.5, 30);
  const PropertyPoints points = PropertyPointsOfField(AnisotropicField(truth, 200, kSide, 9));
  VariogramFit failed;
  failed.status = FitStatus::kAllZero;
  VariogramModel pureNugget = truth.model;
  pureNugget.partialSill = 0;
  VariogramFit power = OkFit(truth.model);
  power.simple = false;
  power.nested = {{{TermKind::kNugget, 0.1}, {TermKind::kPower, 0.01, 1.5}}};
  const struct {
    const char* name;
    VariogramFit omni;
  } cases[] = {{"failed fit", failed}, {"pure nugget", OkFit(pureNugget)}, {"power", power}};
  for (const auto& c : cases) {
    const AnisotropyEstimate e = EstimateAnisotropy(points, c.omni);
    EXPECT_EQ(e.status, AnisotropyStatus::kNoModel) << c.name;
    EXPECT_FALSE(HasEstimate(e)) << c.name;
  }
}

// A cancelled estimate gives nothing to show.
TEST(AnisotropyEstimate, CancelledGivesNoEstimate) {
  const AnisotropicModel truth = Truth(Kind::kExponential, 30, 0.5, 5);
  const std::vector<FieldPoint> points = AnisotropicField(truth, 300, kSide, 41);
  const std::atomic<bool> cancel{true};
  RunControl control;
  control.cancel = &cancel;
  EXPECT_FALSE(
      HasEstimate(EstimateAnisotropy(PropertyPointsOfField(points), OkFit(truth.model), control)));
}

}  // namespace
