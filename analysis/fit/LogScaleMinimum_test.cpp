#include "analysis/fit/LogScaleMinimum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A basin of depth `depth` around `centre`, `width` wide in ln x.
double Basin(double x, double centre, double width, double depth) {
  const double t = std::log(x / centre) / width;
  return -depth * std::exp(-t * t);
}

// The smallest value (NaN aside) of f on a grid a thousand times denser than the search's.
LogScaleMinimum DenseScan(double (*f)(double), double lo, double hi) {
  LogScaleMinimum best{lo, std::numeric_limits<double>::infinity()};
  const int steps = 100000;
  for (int i = 0; i <= steps; ++i) {
    const double x = lo * std::pow(hi / lo, static_cast<double>(i) / steps);
    const double value = f(x);
    if (value < best.value) best = {x, value};
  }
  return best;
}

TEST(LogScaleMinimumTest, FindsTheDeepestBasin) {
  struct Case {
    const char* name;
    double (*f)(double);
    double lo, hi;
  } cases[] = {
      {"one basin", [](double x) { return std::pow(std::log(x / 37.0), 2) + 1; }, 1, 1e4},
      // A narrow deep basin, two grid steps wide, beside a wide shallow one.
      {"narrow after wide",
       [](double x) { return Basin(x, 10, 1.0, 1) + Basin(x, 500, 0.05, 2) + 3; }, 0.1, 1e5},
      {"narrow before wide", [](double x) { return Basin(x, 2, 0.05, 2) + Basin(x, 300, 1.0, 1); },
       0.1, 1e5},
      // More shallow ripples than are refined, and one deep basin.
      {"ripples", [](double x) { return 0.01 * std::cos(40 * std::log(x)) + Basin(x, 77, 0.3, 1); },
       1, 1e4},
      {"falls to the lower end", [](double x) { return x; }, 2, 50},
      {"falls to the upper end", [](double x) { return 1 / x; }, 2, 50},
      {"level", [](double) { return 5.0; }, 2, 50},
      {"NaN below 10", [](double x) { return x < 10 ? kNaN : std::fabs(x - 20); }, 1, 100},
  };
  for (const Case& c : cases) {
    const LogScaleMinimum m = FindLogScaleMinimum(c.f, c.lo, c.hi, 100);
    const LogScaleMinimum dense = DenseScan(c.f, c.lo, c.hi);
    EXPECT_LE(m.value, dense.value + 1e-12) << c.name;
    EXPECT_NEAR(std::log(m.x), std::log(dense.x), 1e-4) << c.name;
    EXPECT_EQ(m.value, c.f(m.x)) << c.name;
  }
  // The ends of the bracket are the ends exactly.
  EXPECT_EQ(FindLogScaleMinimum([](double x) { return x; }, 2, 50, 100).x, 2);
  EXPECT_EQ(FindLogScaleMinimum([](double x) { return 1 / x; }, 2, 50, 100).x, 50);
  EXPECT_EQ(FindLogScaleMinimum([](double x) { return x; }, 3, 3, 100).x, 3);
}

TEST(LogScaleMinimumTest, NaNEverywhereGivesInfinityAtTheLowerEnd) {
  const LogScaleMinimum m = FindLogScaleMinimum([](double) { return kNaN; }, 2, 50, 100);
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.value, std::numeric_limits<double>::infinity());
}

}  // namespace
