/*
 * Compares whole tick lists as text, so that a wrong step, a missing end or a badly printed tick
 * each shows as a different string, then tries extreme ranges that must give an empty or short
 * list.
 */
#include "plot/RoundTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Takes the step from the first two ticks; with fewer than two it uses 1, which serves only to
// decide whether a lone tick prints as 0.
std::string Texts(const std::vector<double>& ticks) {
  std::string out;
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
  for (double t : ticks) {
    if (!out.empty()) out += ' ';
    out += TickText(t, step);
  }
  return out;
}

TEST(RoundTicksTest, MultiplesOfOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double lowest, highest;
    int most;
    const char* ticks;
  } cases[] = {
      {0, 800, 5, "0 200 400 600 800"},
      {0, 800, 9, "0 100 200 300 400 500 600 700 800"},
      {0, 800, 4, "0 500"},  // 200 gives 5 ticks; 250 is no round step
      {0, 1.31, 7, "0 0.2 0.4 0.6 0.8 1 1.2"},
      {0, 1.41, 3, "0 0.5 1"},
      {-850, 850, 5, "-500 0 500"},
      {-850, 850, 9, "-800 -600 -400 -200 0 200 400 600 800"},
      {0.3, 0.7, 5, "0.3 0.4 0.5 0.6 0.7"},
      {1e-6, 3e-6, 3, "1e-06 2e-06 3e-06"},
      {0, 2e6, 3, "0 1e+06 2e+06"},
      {0, 10, 1, "0"},  // one tick at most: a step as long as the range
      {5, 5, 4, ""},    // no range
      {6, 5, 4, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(RoundTicks(c.lowest, c.highest, c.most)), c.ticks)
        << c.lowest << " .. " << c.highest << " in " << c.most;
  }
}

TEST(RoundTicksTest, EveryRangeEnds) {
  EXPECT_TRUE(RoundTicks(0, INFINITY, 5).empty());
  EXPECT_TRUE(RoundTicks(-1e308, 1e308, 5).empty());  // the span overflows
  EXPECT_TRUE(RoundTicks(NAN, 1, 5).empty());
  // A step of 5e-301 would give 3 ticks, so 1e-300 is taken, leaving 0 and 1e-300.
  EXPECT_EQ(RoundTicks(0, 1e-300, 2).size(), 2u);
  EXPECT_LE(RoundTicks(0, 1e300, 0).size(), 1u);
}

}  // namespace
