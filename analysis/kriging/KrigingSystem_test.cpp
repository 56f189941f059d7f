#include "analysis/kriging/KrigingSystem.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "analysis/kriging/BlockPoints.h"

namespace {

NestedModel Parsed(const std::string& text) {
  NestedModel model;
  std::string error;
  EXPECT_TRUE(ParseModelString(text, model, error)) << error;
  return model;
}

std::vector<int32_t> AllOf(const KrigingData& data) {
  std::vector<int32_t> set(data.z.size());
  std::iota(set.begin(), set.end(), 0);
  return set;
}

// Prediction and variance at (x, y) from every point of `data`.
void Krige(const NestedModel& model, KrigingKind kind, double mean, const KrigingData& data,
           double x, double y, double& prediction, double& variance, double block = 0) {
  KrigingSystem system(model, kind, mean, block, block, data);
  ASSERT_TRUE(system.Factor(AllOf(data)));
  KrigingWork work;
  system.Estimate(x, y, prediction, variance, work);
}

// The weight of each point: the prediction when that point's value is 1
// and every other value (and a simple kriging mean) is 0.
std::vector<double> Weights(const NestedModel& model, KrigingKind kind, KrigingData data, double x,
                            double y) {
  std::vector<double> weights;
  for (size_t k = 0; k < data.z.size(); ++k) {
    for (size_t i = 0; i < data.z.size(); ++i) data.z[i] = i == k ? 1 : 0;
    double prediction = 0, variance = 0;
    Krige(model, kind, 0, data, x, y, prediction, variance);
    weights.push_back(prediction);
  }
  return weights;
}

// Points on a line at x = 0, 1, 3 with values 1, 2, 4, the model
// 0.5 Nug + 2 Sph(3): C(0) = 5/2, C(1) = 28/27, C(2) = 8/27, C(3) = 0.
// Solved by hand in exact fractions:
// - two points, x = 0 and 3, target x = 1: C is diagonal, w1 - w2 =
//   (C(1) - C(2)) / C(0) = 8/27, so w = (35/54, 19/54), prediction 37/18,
//   mu = C(1) - C(0) w1 = -7/12, variance C(0) - w'c0 - mu = 6727/2916;
// - three points, target x = 2, c0 = (8/27, 28/27, 28/27): ordinary
//   w = (51, 443, 467) / 961, prediction 2805/961, variance 47138/25947;
//   simple with mean 2: w = (-272/6357, 824/2119, 2344/6357), prediction
//   17674/6357, variance 197617/114426.
TEST(KrigingSystemTest, TinySystemsWorkedOutByHand) {
  const NestedModel model = Parsed("0.5 Nug + 2 Sph(3)");
  const KrigingData two{{0, 3}, {0, 0}, {1, 4}};
  const std::vector<double> w2 = Weights(model, KrigingKind::kOrdinary, two, 1, 0);
  EXPECT_NEAR(w2[0], 35.0 / 54, 1e-14);
  EXPECT_NEAR(w2[1], 19.0 / 54, 1e-14);
  double prediction = 0, variance = 0;
  Krige(model, KrigingKind::kOrdinary, 0, two, 1, 0, prediction, variance);
  EXPECT_NEAR(prediction, 37.0 / 18, 1e-14);
  EXPECT_NEAR(variance, 6727.0 / 2916, 1e-14);

  const KrigingData three{{0, 1, 3}, {0, 0, 0}, {1, 2, 4}};
  const std::vector<double> w3 = Weights(model, KrigingKind::kOrdinary, three, 2, 0);
  EXPECT_NEAR(w3[0], 51.0 / 961, 1e-14);
  EXPECT_NEAR(w3[1], 443.0 / 961, 1e-14);
  EXPECT_NEAR(w3[2], 467.0 / 961, 1e-14);
  Krige(model, KrigingKind::kOrdinary, 0, three, 2, 0, prediction, variance);
  EXPECT_NEAR(prediction, 2805.0 / 961, 1e-14);
  EXPECT_NEAR(variance, 47138.0 / 25947, 1e-14);
  const std::vector<double> s3 = Weights(model, KrigingKind::kSimple, three, 2, 0);
  EXPECT_NEAR(s3[0], -272.0 / 6357, 1e-14);
  EXPECT_NEAR(s3[1], 824.0 / 2119, 1e-14);
  EXPECT_NEAR(s3[2], 2344.0 / 6357, 1e-14);
  Krige(model, KrigingKind::kSimple, 2, three, 2, 0, prediction, variance);
  EXPECT_NEAR(prediction, 17674.0 / 6357, 1e-14);
  EXPECT_NEAR(variance, 197617.0 / 114426, 1e-14);

  // At a data point, point kriging returns its value with variance 0.
  Krige(model, KrigingKind::kOrdinary, 0, three, 1, 0, prediction, variance);
  EXPECT_NEAR(prediction, 2, 1e-14);
  EXPECT_NEAR(variance, 0, 1e-14);
}

// The plain way, written out: the full bordered system of the covariances
// (or, without a sill, of the semivariances) solved densely, with the
// block's covariances averaged over its 4 x 4 Gauss points.
constexpr double kShift = 5e5;

struct PlainKriging {
  const NestedModel& model;
  KrigingKind kind;
  double mean;
  double block;

  double F(double dx, double dy) const {
    return HasSill(model) ? NestedSill(model) - NestedValue(model, dx, dy)
                          : NestedValue(model, dx, dy);
  }
  void Run(const KrigingData& data, double x, double y, double& prediction,
           double& variance) const {
    const int n = static_cast<int>(data.z.size());
    const int p = kind == KrigingKind::kSimple ? 0 : kind == KrigingKind::kOrdinary ? 1 : 3;
    const std::vector<BlockPoint> points = BlockPoints(block, block);
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(n + p, n + p);
    Eigen::VectorXd right(n + p);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) k(i, j) = F(data.x[i] - data.x[j], data.y[i] - data.y[j]);
      // Shifted, which changes no estimate, so that the dense solve keeps
      // its digits.
      const double design[3] = {1, data.x[i] - kShift, data.y[i] - kShift};
      for (int c = 0; c < p; ++c) k(i, n + c) = k(n + c, i) = design[c];
      right(i) = 0;
      for (const BlockPoint& b : points)
        right(i) += b.weight * F(data.x[i] - (x + b.dx), data.y[i] - (y + b.dy));
    }
    const double target[3] = {1, x - kShift, y - kShift};
    for (int c = 0; c < p; ++c) right(n + c) = target[c];
    double own = 0;
    for (const BlockPoint& a : points) {
      for (const BlockPoint& b : points) {
        const bool zero = a.dx == b.dx && a.dy == b.dy;
        own +=
            a.weight * b.weight *
            (points.size() == 1 ? F(0, 0) : F(zero ? 10 * DBL_EPSILON : a.dx - b.dx, a.dy - b.dy));
      }
    }
    const Eigen::VectorXd solution = k.fullPivLu().solve(right);
    prediction = kind == KrigingKind::kSimple ? mean : 0;
    for (int i = 0; i < n; ++i)
      prediction += solution(i) * (kind == KrigingKind::kSimple ? data.z[i] - mean : data.z[i]);
    const double product = solution.dot(right);
    variance = HasSill(model) ? own - product : product - own;
  }
};

KrigingData RandomData(int n, unsigned seed, double offset) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  KrigingData data;
  for (int i = 0; i < n; ++i) {
    data.x.push_back(offset + 1000 * unit(random));
    data.y.push_back(offset + 800 * unit(random));
    data.z.push_back(5 + std::sin(data.x.back() / 200) + unit(random));
  }
  return data;
}

TEST(KrigingSystemTest, EveryKindAsThePlainSolve) {
  // Coordinates far from the origin: the universal design must be centred.
  const KrigingData data = RandomData(25, 3, 5e5);
  const struct {
    const char* model;
    KrigingKind kind;
    double block;
  } cases[] = {
      {"0.1 Nug + 1 Exp(300)", KrigingKind::kOrdinary, 0},
      {"0.1 Nug + 1 Exp(300)", KrigingKind::kSimple, 0},
      {"0.1 Nug + 1 Exp(300)", KrigingKind::kUniversal, 0},
      {"0.1 Nug + 1 Sph(400, 30, 0.4)", KrigingKind::kOrdinary, 0},
      {"0.1 Nug + 1 Sph(400, 30, 0.4)", KrigingKind::kOrdinary, 120},
      {"0.1 Nug + 1 Gau(250)", KrigingKind::kUniversal, 60},
      {"0.2 Nug + 0.5 Mat(300, kappa=1.5)", KrigingKind::kSimple, 60},
      {"0.05 Nug + 0.01 Pow(1.5)", KrigingKind::kOrdinary, 0},
      {"0.01 Pow(1.2)", KrigingKind::kUniversal, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.model << ", kind " << static_cast<int>(c.kind) << ", block " << c.block);
    const NestedModel model = Parsed(c.model);
    const PlainKriging plain{model, c.kind, 5.5, c.block};
    KrigingSystem system(model, c.kind, 5.5, c.block, c.block, data);
    ASSERT_TRUE(system.Factor(AllOf(data)));
    KrigingWork work;
    for (double tx : {5e5 + 10.0, 5e5 + 433.3, 5e5 + 990.0}) {
      for (double ty : {5e5 + 5.0, 5e5 + 401.7}) {
        double prediction, variance, expected, expectedVariance;
        system.Estimate(tx, ty, prediction, variance, work);
        plain.Run(data, tx, ty, expected, expectedVariance);
        EXPECT_NEAR(prediction, expected, 1e-8 * std::fabs(expected)) << tx << " " << ty;
        EXPECT_NEAR(variance, expectedVariance, 1e-7 * std::fabs(expectedVariance))
            << tx << " " << ty;
      }
    }
  }
}

// A set that shares points with the one before takes their covariances
// over; the result is that of a system that never saw the set before, bit
// for bit. Many targets at once equal one at a time.
TEST(KrigingSystemTest, ReuseAndManyAtOnceChangeNothing) {
  const KrigingData data = RandomData(60, 5, 0);
  const NestedModel model = Parsed("0.1 Nug + 1 Exp(300, 60, 0.5)");
  for (KrigingKind kind : {KrigingKind::kOrdinary, KrigingKind::kSimple, KrigingKind::kUniversal}) {
    KrigingSystem reused(model, kind, 5, 0, 0, data);
    KrigingWork work;
    std::vector<int32_t> set;
    for (int32_t i = 0; i < 40; ++i) set.push_back(i);
    ASSERT_TRUE(reused.Factor(set));
    std::vector<int32_t> next;
    for (int32_t i = 3; i < 50; i += 1) next.push_back(i);
    ASSERT_TRUE(reused.Factor(next));
    KrigingSystem fresh(model, kind, 5, 0, 0, data);
    ASSERT_TRUE(fresh.Factor(next));
    const double xs[] = {100, 250.5, 731};
    const double ys[] = {50, 600, 333.3};
    double many[3], manyVariance[3];
    fresh.EstimateMany(xs, ys, 3, many, manyVariance, work);
    for (int t = 0; t < 3; ++t) {
      double a, av, b, bv;
      reused.Estimate(xs[t], ys[t], a, av, work);
      fresh.Estimate(xs[t], ys[t], b, bv, work);
      EXPECT_EQ(a, b);
      EXPECT_EQ(av, bv);
      EXPECT_NEAR(many[t], b, 1e-12 * std::fabs(b));
      EXPECT_NEAR(manyVariance[t], bv, 1e-12);
    }
  }
}

TEST(KrigingSystemTest, SingularSystemsAreRefused) {
  const NestedModel exponential = Parsed("1 Exp(100)");
  // Points on a line leave the universal design's y column without spread.
  const KrigingData line{{0, 10, 20, 30}, {5, 5, 5, 5}, {1, 2, 3, 4}};
  KrigingSystem universal(exponential, KrigingKind::kUniversal, 0, 0, 0, line);
  EXPECT_FALSE(universal.Factor(AllOf(line)));
  EXPECT_FALSE(universal.Factor({0, 1}));  // fewer points than coefficients
  KrigingSystem ordinary(exponential, KrigingKind::kOrdinary, 0, 0, 0, line);
  EXPECT_FALSE(ordinary.Factor({}));
  EXPECT_TRUE(ordinary.Factor(AllOf(line)));
  // Without a nugget, a gaussian model cannot tell points a millimetre
  // apart at a range of a kilometre.
  const KrigingData close{{0, 0.001, 0.002}, {0, 0, 0.001}, {1, 2, 3}};
  KrigingSystem gaussian(Parsed("1 Gau(1000)"), KrigingKind::kOrdinary, 0, 0, 0, close);
  EXPECT_FALSE(gaussian.Factor(AllOf(close)));
  // Simple kriging has no system without a sill.
  KrigingSystem power(Parsed("1 Pow(1)"), KrigingKind::kSimple, 0, 0, 0, line);
  EXPECT_FALSE(power.Factor(AllOf(line)));
}

// The block's own variance leaves the nugget out: a block far from every
// point has the variance of the block mean (below the sill without the
// nugget), where the point has the full sill.
TEST(KrigingSystemTest, BlockVarianceLeavesTheNuggetOut) {
  const KrigingData data{{0, 100}, {0, 0}, {1, 3}};
  const NestedModel model = Parsed("0.3 Nug + 1 Sph(50)");
  double prediction, point, block;
  Krige(model, KrigingKind::kSimple, 2, data, 5000, 0, prediction, point);
  EXPECT_DOUBLE_EQ(point, 1.3);
  Krige(model, KrigingKind::kSimple, 2, data, 5000, 0, prediction, block, 20);
  EXPECT_EQ(prediction, 2);
  EXPECT_LT(block, 1.0);
  EXPECT_GT(block, 0.5);
}

TEST(BlockPointsTest, SixteenGaussPointsWithWeightsOfOne) {
  const std::vector<BlockPoint> points = BlockPoints(10, 4);
  ASSERT_EQ(points.size(), 16u);
  double sum = 0, meanX = 0;
  for (const BlockPoint& p : points) {
    sum += p.weight;
    meanX += p.weight * p.dx;
  }
  EXPECT_NEAR(sum, 1, 1e-9);
  EXPECT_NEAR(meanX, 0, 1e-12);
  EXPECT_DOUBLE_EQ(points[0].dx, -4.305681558);
  EXPECT_DOUBLE_EQ(points[0].dy, -0.4305681558 * 4);
  EXPECT_DOUBLE_EQ(points[5].weight, 0.3260725774 * 0.3260725774);
  EXPECT_EQ(BlockPoints(0, 0).size(), 1u);
}

}  // namespace
