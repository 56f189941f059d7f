#include "analysis/anisotropy/VecchiaLikelihood.h"

#include <gtest/gtest.h>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <cmath>
#include <random>
#include <string>

namespace {

PropertyPoints RandomPoints(size_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> coordinate(0, 100), value(-1, 1);
  PropertyPoints points;
  for (size_t i = 0; i < count; ++i) {
    points.x.push_back(coordinate(random));
    points.y.push_back(coordinate(random));
    points.value.push_back(value(random) + 0.02 * points.x.back());
  }
  return points;
}

// The exact -2 log L of the values with the covariance 1 - g, the mean by
// generalised least squares and sigma^2 at its best, less n (1 + log 2 pi):
// log det C + n log(r' C^-1 r / n).
double ExactDeviance(const PropertyPoints& p, const NestedModel& shape) {
  const Eigen::Index n = static_cast<Eigen::Index>(p.value.size());
  Eigen::MatrixXd c(n, n);
  for (Eigen::Index i = 0; i < n; ++i) {
    for (Eigen::Index j = 0; j < n; ++j) {
      c(i, j) = 1 - NestedValue(shape, p.x[i] - p.x[j], p.y[i] - p.y[j]);
    }
  }
  const Eigen::LLT<Eigen::MatrixXd> llt(c);
  const Eigen::VectorXd z = Eigen::Map<const Eigen::VectorXd>(p.value.data(), n);
  const Eigen::VectorXd one = Eigen::VectorXd::Ones(n);
  const double mean = one.dot(llt.solve(z)) / one.dot(llt.solve(one));
  const Eigen::VectorXd r = z - mean * one;
  double logDet = 0;
  for (Eigen::Index i = 0; i < n; ++i) logDet += 2 * std::log(llt.matrixL()(i, i));
  return logDet + static_cast<double>(n) * std::log(r.dot(llt.solve(r)) / static_cast<double>(n));
}

// With no more points than one plus the neighbours, every point is
// conditioned on all earlier ones: the product is the exact likelihood, in
// any order. Mat and Ste are read from their table.
TEST(VecchiaLikelihood, FewPointsGiveTheExactLikelihood) {
  const PropertyPoints points = RandomPoints(kVecchiaNeighbours + 1, 3);
  const NestedModel shapes[] = {
      {{{TermKind::kNugget, 0.2}, {TermKind::kExponential, 0.8, 30}}},
      {{{TermKind::kNugget, 0.1}, {TermKind::kSpherical, 0.9, 40, 0, 35, 0.4}}},
      {{{TermKind::kNugget, 0.05}, {TermKind::kMatern, 0.95, 12, 1.5, 120, 0.6}}},
      {{{TermKind::kNugget, 0.3},
        {TermKind::kStein, 0.4, 20, 0.3},
        {TermKind::kGaussian, 0.3, 60}}},
  };
  for (const NestedModel& shape : shapes) {
    const VecchiaLikelihood likelihood(points);
    ASSERT_EQ(likelihood.points(), points.value.size());
    double variance = 0;
    const double deviance = likelihood.Deviance(shape, &variance);
    EXPECT_NEAR(deviance, ExactDeviance(points, shape), 1e-7 * std::fabs(deviance))
        << TermKindName(shape.terms[1].kind);
    EXPECT_GT(variance, 0);
  }
}

// Many points: each conditioned on its nearest earlier ones, close to the
// exact likelihood; a value that is not a number is no point; more than
// kMaxVecchiaPoints are thinned; the same points always give the same
// deviance, on any number of threads.
TEST(VecchiaLikelihood, ManyPointsAreCloseToExact) {
  PropertyPoints points = RandomPoints(400, 5);
  points.value[7] = std::nan("");
  const NestedModel shape = {{{TermKind::kNugget, 0.2}, {TermKind::kExponential, 0.8, 8}}};
  const VecchiaLikelihood likelihood(points);
  EXPECT_EQ(likelihood.points(), 399u);
  PropertyPoints kept = points;
  kept.x.erase(kept.x.begin() + 7);
  kept.y.erase(kept.y.begin() + 7);
  kept.value.erase(kept.value.begin() + 7);
  const double exact = ExactDeviance(kept, shape);
  // Within 1 of the exact deviance, less than what moves an estimate.
  EXPECT_NEAR(likelihood.Deviance(shape), exact, 1);
  EXPECT_EQ(likelihood.Deviance(shape), VecchiaLikelihood(points).Deviance(shape));
  // Threads share the points, and the numbers stay the same.
  for (int threads : {2, 3, 8}) {
    EXPECT_EQ(VecchiaLikelihood(points, threads).Deviance(shape), likelihood.Deviance(shape))
        << threads;
  }
  EXPECT_EQ(VecchiaLikelihood(RandomPoints(kMaxVecchiaPoints + 10, 6)).points(), kMaxVecchiaPoints);
}

// A covariance that is not positive definite (two points at one place
// without a nugget) gives +infinity, as does a field without any variance.
TEST(VecchiaLikelihood, ImpossibleModelsAreInfinitelyUnlikely) {
  PropertyPoints points = RandomPoints(30, 7);
  const NestedModel sph = {{{TermKind::kSpherical, 1.0, 30}}};
  EXPECT_TRUE(std::isfinite(VecchiaLikelihood(points).Deviance(sph)));
  for (double& v : points.value) v = 4;
  EXPECT_EQ(VecchiaLikelihood(points).Deviance(sph), HUGE_VAL);
  points = RandomPoints(30, 8);
  points.x[1] = points.x[0];
  points.y[1] = points.y[0];
  EXPECT_EQ(VecchiaLikelihood(points).Deviance(sph), HUGE_VAL);
}

}  // namespace
