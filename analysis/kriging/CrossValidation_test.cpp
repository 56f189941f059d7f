#include "analysis/kriging/CrossValidation.h"

#include <gtest/gtest.h>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/LU>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

namespace {

VariogramModel Model(VariogramModelKind kind, double nugget, double partialSill, double range) {
  VariogramModel model;
  model.kind = kind;
  model.nugget = nugget;
  model.partialSill = partialSill;
  model.range = range;
  return model;
}

PropertyPoints RandomPoints(int n, unsigned seed, double side) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  PropertyPoints points;
  for (int i = 0; i < n; ++i) {
    points.x.push_back(side * unit(random));
    points.y.push_back(side * unit(random));
    points.value.push_back(10 * unit(random));
  }
  return points;
}

bool AllFinite(const CrossValidation& cv) {
  const CrossValidationFigures& f = cv.figures;
  for (double v : {f.meanError, f.rmse, f.msse, f.corObsPred, f.corPredRes}) {
    if (!std::isfinite(v)) return false;
  }
  for (double v : cv.predicted) {
    if (!std::isfinite(v)) return false;
  }
  for (double v : cv.variance) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Three points on a line, x = 0, 1, 3 with values 1, 2, 4, and a spherical
// model with nugget 1/2, partial sill 2 and range 3: C(0) = 5/2, C(1) =
// 28/27, C(2) = 8/27, C(3) = 0. Each point is kriged from the other two,
// whose ordinary-kriging weights are (1 +- d) / 2 with d = (c_a - c_b) /
// (C(0) - c_ab); mu = c_a - C(0) w_a - c_ab w_b, variance = C(0) - w'c - mu.
// Worked out in exact fractions by hand:
//   point 0: w = (25/34, 9/34),  predicted 43/17,   mu -95/108, variance 4805/1836
//   point 1: w = (35/54, 19/54), predicted 37/18,   mu -7/12,   variance 6727/2916
//   point 2: w = (63/158, 95/158), predicted 253/158, mu -175/108, variance 33635/8532
TEST(CrossValidationTest, ThreePointsWorkedOutByHand) {
  const PropertyPoints points{{0, 1, 3}, {0, 0, 0}, {1, 2, 4}, {}};
  const VariogramModel model = Model(VariogramModelKind::kSpherical, 0.5, 2, 3);
  for (int neighbours : {0, 2}) {
    SCOPED_TRACE(neighbours);
    const CrossValidation cv = CrossValidate(points, model, neighbours);
    ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
    EXPECT_TRUE(cv.reason.empty());
    const double predicted[] = {43.0 / 17, 37.0 / 18, 253.0 / 158};
    const double variance[] = {4805.0 / 1836, 6727.0 / 2916, 33635.0 / 8532};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(cv.predicted[i], predicted[i], 1e-12) << i;
      EXPECT_NEAR(cv.variance[i], variance[i], 1e-12) << i;
    }
    // The figures of those residuals (-26/17, -1/18, 379/158).
    EXPECT_NEAR(cv.figures.meanError, 0.271255618984584, 1e-12);
    EXPECT_NEAR(cv.figures.rmse, 1.6427733074199131, 1e-12);
    EXPECT_NEAR(cv.figures.msse, 0.7848928330404331, 1e-12);
    EXPECT_NEAR(cv.figures.corObsPred, -0.979607796429245, 1e-12);
    EXPECT_NEAR(cv.figures.corPredRes, -0.9879671159018381, 1e-12);
  }
}

// The ordinary-kriging prediction and variance of point `left` from all
// the others, by a dense solve of its own system.
void SeparateSolve(const PropertyPoints& points, const VariogramModel& model, int left,
                   double& predicted, double& variance) {
  const double sill = model.nugget + model.partialSill;
  auto cov = [&](int a, int b) {
    const double h = std::hypot(points.x[a] - points.x[b], points.y[a] - points.y[b]);
    return sill - ModelValue(model, h);
  };
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(points.value.size()); ++i) {
    if (i != left) others.push_back(i);
  }
  const int m = static_cast<int>(others.size());
  Eigen::MatrixXd k = Eigen::MatrixXd::Ones(m + 1, m + 1);
  Eigen::VectorXd right = Eigen::VectorXd::Ones(m + 1);
  k(m, m) = 0;
  for (int a = 0; a < m; ++a) {
    for (int b = 0; b < m; ++b) k(a, b) = cov(others[a], others[b]);
    right(a) = cov(others[a], left);
  }
  const Eigen::VectorXd w = k.fullPivLu().solve(right);
  predicted = 0;
  variance = sill - w(m);
  for (int a = 0; a < m; ++a) {
    predicted += w(a) * points.value[others[a]];
    variance -= w(a) * right(a);
  }
}

TEST(CrossValidationTest, ClosedFormEqualsSeparateSolves) {
  const PropertyPoints points = RandomPoints(60, 3, 100);
  for (const VariogramModel& model : {Model(VariogramModelKind::kExponential, 0.2, 1, 20),
                                      Model(VariogramModelKind::kSpherical, 0, 3, 45),
                                      Model(VariogramModelKind::kGaussian, 0.1, 2, 15)}) {
    SCOPED_TRACE(ModelName(model.kind));
    const CrossValidation cv = CrossValidate(points, model);
    ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
    for (int i = 0; i < 60; ++i) {
      double predicted = 0, variance = 0;
      SeparateSolve(points, model, i, predicted, variance);
      EXPECT_NEAR(cv.predicted[i], predicted, 1e-9 * (1 + std::abs(predicted))) << i;
      EXPECT_NEAR(cv.variance[i], variance, 1e-9 * variance) << i;
    }
  }
}

TEST(CrossValidationTest, AllNeighboursEqualTheGlobalNeighbourhood) {
  const PropertyPoints points = RandomPoints(80, 5, 300);
  const VariogramModel model = Model(VariogramModelKind::kExponential, 0.3, 2, 60);
  const CrossValidation global = CrossValidate(points, model);
  ASSERT_EQ(global.status, CrossValidationStatus::kOk) << global.reason;
  for (int neighbours : {79, 80, 1000}) {
    SCOPED_TRACE(neighbours);
    const CrossValidation local = CrossValidate(points, model, neighbours);
    ASSERT_EQ(local.status, CrossValidationStatus::kOk) << local.reason;
    for (int i = 0; i < 80; ++i) {
      EXPECT_NEAR(local.predicted[i], global.predicted[i], 1e-9) << i;
      EXPECT_NEAR(local.variance[i], global.variance[i], 1e-9) << i;
    }
    EXPECT_NEAR(local.figures.msse, global.figures.msse, 1e-9);
  }
}

TEST(CrossValidationTest, FewerNeighboursPredictFromTheNearestOnly) {
  // Point 3 sits between 0 and 1 and far from 2: with one neighbour each
  // point takes the value of its nearest other point.
  const PropertyPoints points{{0, 10, 1000, 4}, {0, 0, 0, 0}, {1, 2, 7, 5}, {}};
  const CrossValidation cv =
      CrossValidate(points, Model(VariogramModelKind::kExponential, 0, 1, 50), 1);
  ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
  EXPECT_EQ(cv.predicted, (std::vector<double>{5, 5, 2, 1}));
}

// Points that admit no cross-validation give the reason and no number.
TEST(CrossValidationTest, RefusalsNameTheirReason) {
  const VariogramModel model = Model(VariogramModelKind::kSpherical, 0.1, 1, 50);
  const struct {
    const char* name;
    PropertyPoints points;
    VariogramModel model;
    CrossValidationStatus status;
    const char* reason;
  } kCases[] = {
      {"two points",
       {{0, 1}, {0, 0}, {1, 2}, {}},
       model,
       CrossValidationStatus::kTooFewPoints,
       "fewer than 3 points"},
      {"coincident points",
       {{0, 5, 5, 9}, {0, 3, 3, 1}, {1, 2, 3, 4}, {}},
       model,
       CrossValidationStatus::kCoincidentPoints,
       "1 point lies where another point lies; leave-one-out kriging needs distinct places"},
      {"three at one place",
       {{2, 2, 0, 2}, {1, 1, 0, 1}, {1, 2, 3, 4}, {}},
       model,
       CrossValidationStatus::kCoincidentPoints,
       "2 points lie where another point lies; leave-one-out kriging needs distinct places"},
      {"equal values",
       {{0, 1, 2}, {0, 0, 0}, {4, 4, 4}, {}},
       model,
       CrossValidationStatus::kSameValues,
       "every value is the same"},
      {"no sill",
       {{0, 1, 2}, {0, 0, 0}, {1, 2, 4}, {}},
       Model(VariogramModelKind::kSpherical, 0, 0, 50),
       CrossValidationStatus::kNoSill,
       "the model's sill is 0"},
  };
  for (const auto& c : kCases) {
    for (int neighbours : {0, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << ", neighbours " << neighbours);
      const CrossValidation cv = CrossValidate(c.points, c.model, neighbours);
      EXPECT_EQ(cv.status, c.status);
      EXPECT_EQ(cv.reason, c.reason);
      EXPECT_TRUE(cv.predicted.empty());
      EXPECT_TRUE(AllFinite(cv));
    }
  }
}

TEST(CrossValidationTest, TooManyPointsForTheGlobalNeighbourhood) {
  const PropertyPoints points = RandomPoints(kMaxGlobalPoints + 1, 9, 1000);
  const VariogramModel model = Model(VariogramModelKind::kExponential, 1, 8, 100);
  const CrossValidation global = CrossValidate(points, model);
  EXPECT_EQ(global.status, CrossValidationStatus::kTooManyPoints);
  EXPECT_EQ(global.reason,
            "5001 points are more than kriging with all points takes (5000); choose nearest "
            "neighbours");
  EXPECT_EQ(CrossValidate(points, model, 8).status, CrossValidationStatus::kOk);
}

// A range far below the spacing without a nugget: no point tells anything
// about another, so each is predicted by the mean of the others, with the
// variance sill (1 + 1 / (n - 1)).
TEST(CrossValidationTest, RangeFarBelowTheSpacingPredictsTheMeanOfTheOthers) {
  const PropertyPoints points{{0, 100, 200, 300}, {0, 50, 0, 50}, {1, 2, 4, 9}, {}};
  for (int neighbours : {0, 3}) {
    const CrossValidation cv =
        CrossValidate(points, Model(VariogramModelKind::kSpherical, 0, 2, 0.001), neighbours);
    ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(cv.predicted[i], (16 - points.value[i]) / 3, 1e-12) << i;
      EXPECT_NEAR(cv.variance[i], 2 * (1 + 1.0 / 3), 1e-12) << i;
    }
  }
}

// A gaussian model without a nugget over points far closer than its range
// leaves a covariance matrix that is singular in double precision: either
// the fallback solves it or there is no cross-validation, never a NaN.
TEST(CrossValidationTest, NearlySingularSystemGivesNoNaN) {
  const PropertyPoints points = RandomPoints(50, 13, 10);
  for (int neighbours : {0, 10}) {
    SCOPED_TRACE(neighbours);
    const CrossValidation cv =
        CrossValidate(points, Model(VariogramModelKind::kGaussian, 0, 1, 1000), neighbours);
    EXPECT_TRUE(AllFinite(cv));
    if (cv.status != CrossValidationStatus::kOk) {
      EXPECT_EQ(cv.status, CrossValidationStatus::kSingular);
      EXPECT_EQ(cv.reason,
                "the kriging system is singular: the model cannot tell the points apart");
    }
  }
}

// A field drawn from a known model (the Cholesky factor of its covariance
// times independent normal numbers), checked with that model: the
// standardised errors have mean square about 1, the errors mean about 0,
// and the predictions follow the values.
TEST(CrossValidationTest, FiguresOfAFieldFromAKnownModel) {
  const int n = 300;
  PropertyPoints points = RandomPoints(n, 21, 1000);
  const VariogramModel model = Model(VariogramModelKind::kExponential, 0.1, 1, 150);
  Eigen::MatrixXd c(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double h = std::hypot(points.x[i] - points.x[j], points.y[i] - points.y[j]);
      c(i, j) = 1.1 - ModelValue(model, h);
    }
  }
  std::mt19937 random(77);
  std::normal_distribution<double> normal(0, 1);
  Eigen::VectorXd noise(n);
  for (int i = 0; i < n; ++i) noise(i) = normal(random);
  const Eigen::VectorXd field = c.llt().matrixL() * noise;
  for (int i = 0; i < n; ++i) points.value[i] = 5 + field(i);

  for (int neighbours : {0, 32}) {
    SCOPED_TRACE(neighbours);
    const CrossValidation cv = CrossValidate(points, model, neighbours);
    ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
    const CrossValidationFigures& f = cv.figures;
    EXPECT_NEAR(f.msse, 1, 0.2);
    EXPECT_LT(std::abs(f.meanError), 0.1 * f.rmse);
    EXPECT_GT(f.rmse, 0.3);  // at least the nugget's part, sqrt(0.1)
    EXPECT_LT(f.rmse, 1.0);  // well below the sill's sqrt(1.1)
    EXPECT_GT(f.corObsPred, 0.5);
    EXPECT_LT(std::abs(f.corPredRes), 0.2);
  }
}

TEST(CrossValidationTest, SummaryOfGivenResiduals) {
  // Residuals 1, -1, 0, 2 over variances 1, 4, 1, 2: z^2 = 1, 1/4, 0, 2.
  const CrossValidationFigures f =
      SummariseCrossValidation({3, 1, 2, 6}, {2, 2, 2, 4}, {1, 4, 1, 2});
  EXPECT_DOUBLE_EQ(f.meanError, 0.5);
  EXPECT_DOUBLE_EQ(f.rmse, std::sqrt(1.5));
  EXPECT_DOUBLE_EQ(f.msse, 3.25 / 4);
  // Predictions of one value have no spread: their correlations are 0.
  const CrossValidationFigures flat = SummariseCrossValidation({3, 1, 2}, {2, 2, 2}, {1, 1, 1});
  EXPECT_EQ(flat.corObsPred, 0);
  EXPECT_EQ(flat.corPredRes, 0);
}

}  // namespace

namespace {

// K >= n - 1 nearest other points are all other points: the global
// factorisation gives them, bit for bit (crossvalidation_bench times 5,001
// points with K = 5000).
TEST(CrossValidationTest, AllOtherPointsAsNearestTakeTheGlobalWay) {
  const VariogramModel model = Model(VariogramModelKind::kExponential, 0.2, 1, 150);
  const PropertyPoints few = RandomPoints(40, 32, 200);
  const CrossValidation global = CrossValidate(few, model);
  for (int neighbours : {39, 40, 500}) {
    const CrossValidation all = CrossValidate(few, model, neighbours);
    EXPECT_EQ(all.predicted, global.predicted) << neighbours;
    EXPECT_EQ(all.variance, global.variance) << neighbours;
  }
}

// Progress rises to 1 on both ways; a cancel flag set from the progress
// callback stops either way with kCancelled and no numbers; the threads
// do not change a result.
TEST(CrossValidationTest, ProgressCancelAndThreads) {
  const PropertyPoints points = RandomPoints(700, 33, 1500);
  const VariogramModel model = Model(VariogramModelKind::kSpherical, 0.1, 1, 300);
  for (int neighbours : {0, 16}) {
    SCOPED_TRACE(neighbours);
    std::vector<double> shares;
    RunControl control;
    control.progress = [&](const RunProgress& p) { shares.push_back(p.share); };
    const CrossValidation cv = CrossValidate(points, model, neighbours, control);
    ASSERT_EQ(cv.status, CrossValidationStatus::kOk) << cv.reason;
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1);

    std::atomic<bool> cancel{false};
    RunControl stopping;
    stopping.cancel = &cancel;
    stopping.progress = [&](const RunProgress&) { cancel = true; };
    const CrossValidation stopped = CrossValidate(points, model, neighbours, stopping);
    EXPECT_EQ(stopped.status, CrossValidationStatus::kCancelled);
    EXPECT_EQ(stopped.reason, "the cross-validation was cancelled");
    EXPECT_TRUE(stopped.predicted.empty());

    RunControl one;
    one.threads = 1;
    const CrossValidation single = CrossValidate(points, model, neighbours, one);
    EXPECT_EQ(single.predicted, cv.predicted);
    EXPECT_EQ(single.variance, cv.variance);
  }
}

}  // namespace
