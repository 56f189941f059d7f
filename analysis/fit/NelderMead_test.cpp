#include "analysis/fit/NelderMead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(NelderMead, FindsTheMinimumOfARotatedValley) {
  // Rosenbrock's banana valley: slow for simplex methods, minimum 0 at (1, 1).
  int calls = 0;
  const SimplexMinimum m = FindSimplexMinimum(
      [&](const std::vector<double>& x) {
        ++calls;
        const double a = 1 - x[0], b = x[1] - x[0] * x[0];
        return a * a + 100 * b * b;
      },
      {-1.2, 1.0}, {0.5, 0.5}, 1e-14, 5000);
  EXPECT_NEAR(m.x[0], 1, 1e-4);
  EXPECT_NEAR(m.x[1], 1, 1e-4);
  EXPECT_LT(m.value, 1e-8);
  EXPECT_LE(calls, 5000 + 3);  // the last shrink may finish its vertices
}

TEST(NelderMead, StopsAtTheEvaluationLimit) {
  int calls = 0;
  FindSimplexMinimum(
      [&](const std::vector<double>& x) {
        ++calls;
        return -x[0];  // no minimum
      },
      {0.0}, {1.0}, 1e-12, 50);
  EXPECT_LE(calls, 52);
}

TEST(NelderMead, TakesNaNAsInfinity) {
  // Undefined below 0: the simplex stays on the side where f is defined.
  const SimplexMinimum m = FindSimplexMinimum(
      [](const std::vector<double>& x) {
        return x[0] < 0 ? std::numeric_limits<double>::quiet_NaN() : (x[0] - 2) * (x[0] - 2);
      },
      {0.5}, {-1.0}, 1e-14, 1000);
  EXPECT_NEAR(m.x[0], 2, 1e-5);
}

}  // namespace
