#include "analysis/fit/SillLeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

double Wsse(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
            const std::vector<double>& w, const double* c) {
  double sum = 0;
  for (size_t k = 0; k < y.size(); ++k) {
    double r = y[k];
    for (size_t j = 0; j < columns.size(); ++j) r -= c[j] * columns[j][k];
    sum += w[k] * r * r;
  }
  return sum;
}

// Against the best of a fine grid over the non-negative coefficients: the
// solution is at least as good as every grid point, its coefficients are
// >= 0, and its WSSE is summed from its residuals. Targets with an
// unconstrained optimum inside the quadrant and outside it (a decreasing
// target, which wants a negative slope), with one, two and three columns.
TEST(SillLeastSquaresTest, NoGridPointIsBetter) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 12; ++trial) {
    const size_t n = 15;
    std::vector<double> y(n), w(n);
    std::vector<std::vector<double>> columns(1 + trial % 3, std::vector<double>(n));
    for (size_t k = 0; k < n; ++k) {
      w[k] = 0.1 + unit(random);
      columns[0][k] = 1;
      const double lag = static_cast<double>(k);
      if (columns.size() > 1) columns[1][k] = 1 - std::exp(-0.3 * lag);
      if (columns.size() > 2) columns[2][k] = std::min(1.0, 0.05 * lag);
      y[k] = (trial % 2 ? 2.0 - 0.1 * lag : 0.5 + 0.1 * lag) + 0.1 * unit(random);
    }
    const double* pointers[3] = {columns[0].data(),
                                 columns.size() > 1 ? columns[1].data() : nullptr,
                                 columns.size() > 2 ? columns[2].data() : nullptr};
    const int count = static_cast<int>(columns.size());
    const SillSolution s = SolveSills(pointers, count, y.data(), w.data(), n);
    SCOPED_TRACE("trial " + std::to_string(trial));
    for (int j = 0; j < count; ++j) EXPECT_GE(s.coefficient[j], 0);
    EXPECT_NEAR(s.wsse, Wsse(columns, y, w, s.coefficient), 1e-12 * (1 + s.wsse));
    const int steps = count == 3 ? 30 : 120;
    double c[3] = {0, 0, 0};
    for (int a = 0; a <= steps; ++a) {
      for (int b = 0; b <= (count > 1 ? steps : 0); ++b) {
        for (int d = 0; d <= (count > 2 ? steps : 0); ++d) {
          c[0] = 3.0 * a / steps, c[1] = 3.0 * b / steps, c[2] = 3.0 * d / steps;
          ASSERT_LE(s.wsse, Wsse(columns, y, w, c) + 1e-12);
        }
      }
    }
  }
}

// No columns: all is residual. A column that is another's copy leaves one
// of the two at 0 and the fit as good as with one.
TEST(SillLeastSquaresTest, NoColumnsAndCopies) {
  const std::vector<double> y = {1, 2, 3}, w = {1, 1, 2};
  EXPECT_EQ(SolveSills(nullptr, 0, y.data(), w.data(), 3).wsse, 1 + 4 + 18);
  const std::vector<double> f = {0.2, 0.5, 0.9};
  const double* twice[2] = {f.data(), f.data()};
  const double* once[1] = {f.data()};
  const SillSolution a = SolveSills(twice, 2, y.data(), w.data(), 3);
  const SillSolution b = SolveSills(once, 1, y.data(), w.data(), 3);
  EXPECT_NEAR(a.wsse, b.wsse, 1e-12);
  EXPECT_NEAR(a.coefficient[0] + a.coefficient[1], b.coefficient[0], 1e-12);
}

}  // namespace
