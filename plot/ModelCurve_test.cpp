/*
 * Checks the points of ModelCurve against values worked out by hand. The fixture loads lags 0 to
 * 1000 and its helper maps them to a 10000 x 5000 area, so one unit of lag is 10 across and, with
 * the default top of 2, a relative value of 1 is 2500 up.
 */
#include "plot/ModelCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/ResultFixture.h"

namespace {

constexpr double W = 10000;
constexpr double H = 5000;

// Distances 0 to 1000, relative values up to 2 (the range 0 .. 2).
class ModelCurveTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::vector<double>> rows;
    for (int k = 0; k <= 10; ++k) rows.push_back({100.0 * k, 5, 1, 0.1, 0.2 * k});
    ASSERT_EQ(file_.Load(ResultText({"V"}, rows), table_), 11);
  }

  std::vector<std::vector<CurvePoint>> Curve(const VariogramModel& model, double variance,
                                             double yMax = 2) {
    const CPlotScale scale(table_, 0, yMax, W, H);
    return ModelCurve(model, variance, table_, scale, W, H);
  }

  ResultFixture file_;
  ResultTable table_;
};

TEST_F(ModelCurveTest, FollowsTheModelOverTheRelativeScale) {
  const VariogramModel model{VariogramModelKind::kExponential, 0.5, 2, 300};
  const auto runs = Curve(model, 2.0);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), static_cast<size_t>(kCurvePieces + 1));
  // From the nugget at lag 0 to the largest lag at the right edge.
  EXPECT_DOUBLE_EQ(runs[0].front().x, 0);
  // The nugget 0.5 over the variance 2 is 0.25, an eighth of the top value 2, so the curve starts
  // at 5000 / 8 = 625.
  EXPECT_DOUBLE_EQ(runs[0].front().y, 0.5 / 2 / 2 * H);
  EXPECT_DOUBLE_EQ(runs[0].back().x, W);
  for (const CurvePoint& p : runs[0]) {
    const double lag = p.x / W * 1000;
    if (lag > 0) {
      EXPECT_NEAR(p.y, ModelValue(model, lag) / 2 / 2 * H, 1e-6) << lag;
    }
  }
}

TEST_F(ModelCurveTest, SphericalCornerIsAPointOfTheCurve) {
  // The range 333 falls between the even lags, which are 2.5 apart, so it adds one point to the
  // usual kCurvePieces + 1. There the model has reached its sill 3, which over the variance 3 is
  // 1, half the height.
  const VariogramModel model{VariogramModelKind::kSpherical, 0, 3, 333};
  const auto runs = Curve(model, 3.0);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), static_cast<size_t>(kCurvePieces + 2));
  bool corner = false;
  for (const CurvePoint& p : runs[0]) corner = corner || (p.x == 3330 && p.y == H / 2);
  EXPECT_TRUE(corner);
}

TEST_F(ModelCurveTest, IsCutToTheBox) {
  // The curve leaves the box at the top: the run ends on the upper edge.
  const auto runs = Curve({VariogramModelKind::kExponential, 0, 4, 200}, 1.0);
  // The sill 4 over the variance 1 is twice the top, and the curve only rises, so it leaves once
  // and stays out.
  ASSERT_EQ(runs.size(), 1u);
  for (const CurvePoint& p : runs[0]) {
    EXPECT_TRUE(p.x >= 0 && p.x <= W && p.y >= 0 && p.y <= H) << p.x << ", " << p.y;
  }
  EXPECT_DOUBLE_EQ(runs[0].back().y, H);
  EXPECT_LT(runs[0].back().x, W);
  // Nothing of it in the box at all: a nugget above the top.
  EXPECT_TRUE(Curve({VariogramModelKind::kGaussian, 9, 1, 200}, 1.0).empty());
}

TEST_F(ModelCurveTest, NoCurveWithoutVarianceOrSpread) {
  const VariogramModel model{VariogramModelKind::kExponential, 0.5, 2, 300};
  EXPECT_TRUE(Curve(model, 0).empty());
  EXPECT_TRUE(Curve(model, std::nan("")).empty());
  ResultTable one;
  ResultFixture file;
  // A single row at distance 0 makes the largest lag 0, which leaves no length to divide into
  // pieces.
  ASSERT_EQ(file.Load(ResultText({"V"}, {{0, 4, 1, 0.5, 1.2}}), one), 1);
  const CPlotScale scale(one, 0, 2, W, H);
  EXPECT_TRUE(ModelCurve(model, 2, one, scale, W, H).empty());
}

}  // namespace
