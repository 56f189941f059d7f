/*
 * Checks the defaults, the three edit rules and the accepted field ranges against worked values.
 * The rules change a LagParameters in place, so each test sets one up, applies a rule and compares
 * all four fields or the one of interest. Where a rule must refuse, the expected fields equal the
 * starting ones, which shows that nothing was written.
 */
#include "analysis/input/LagParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Compares without a tolerance, so an expected value must be the very float that the code stores.
void ExpectParams(const LagParameters& expected, const LagParameters& actual) {
  EXPECT_EQ(expected.interval, actual.interval);
  EXPECT_EQ(expected.bandWidth, actual.bandWidth);
  EXPECT_EQ(expected.maxDistance, actual.maxDistance);
  EXPECT_EQ(expected.steps, actual.steps);
}

// For 1234.5 the tenth is 123.45, which rounds up to an interval of 124 and a maximum of 1240.
// Even 0.001 rounds up to an interval of 1; only 0 gives an interval of 0, and the steps stay 10
// there.
TEST(LagParametersTest, DefaultsFromHalfDiagonal) {
  struct Case {
    double halfDiagonal;
    LagParameters expected;
  } cases[] = {
      {1234.5, LagParameters{124, 124, 1240, 10}},
      {1000, LagParameters{100, 100, 1000, 10}},
      {0, LagParameters{0, 0, 0, 10}},
      {0.001, LagParameters{1, 1, 10, 10}},
      // ceil(h / 10) is taken in double, then rounded to float.
      {123456789.0, LagParameters{12345679.0f, 12345679.0f, 123456790.0f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.halfDiagonal);
    ExpectParams(c.expected, DefaultLagParameters(c.halfDiagonal));
  }
}

TEST(LagParametersTest, IntervalRuleSetsBandWidthAndMaximum) {
  LagParameters p = LagParameters{50, 7, 1234, 10};
  ApplyIntervalRule(p);
  ExpectParams(LagParameters{50, 50, 500, 10}, p);

  // With 0 steps the maximum distance becomes 0.
  p = LagParameters{50, 7, 1234, 0};
  ApplyIntervalRule(p);
  ExpectParams(LagParameters{50, 50, 0, 0}, p);
}

// 1234 / 124 is 9.95, so 10 steps and 1240; a maximum already at 1240 stays. The limit on the
// steps is tested from both sides, with 2147483520 accepted and 2147483648 refused.
TEST(LagParametersTest, MaxDistanceRuleSnapsToWholeIntervals) {
  struct Case {
    LagParameters before;
    bool changed;
    LagParameters after;
  } cases[] = {
      {LagParameters{124, 124, 1234, 10}, true, LagParameters{124, 124, 1240, 10}},
      {LagParameters{124, 124, 1000, 10}, true, LagParameters{124, 124, 1116, 9}},
      {LagParameters{124, 124, 1240, 10}, true, LagParameters{124, 124, 1240, 10}},
      {LagParameters{124, 124, 0, 10}, true, LagParameters{124, 124, 0, 0}},
      // Steps 0: nothing changes.
      {LagParameters{124, 124, 1234, 0}, false, LagParameters{124, 124, 1234, 0}},
      // An interval of 0 would divide by zero; 0 / 0 as well.
      {LagParameters{0, 0, 1234, 10}, false, LagParameters{0, 0, 1234, 10}},
      {LagParameters{0, 0, 0, 10}, false, LagParameters{0, 0, 0, 10}},
      // Quotients beyond 2147483647 do not fit the steps.
      {LagParameters{0.001f, 0.001f, 100000000376832.0f, 10}, false,
       LagParameters{0.001f, 0.001f, 100000000376832.0f, 10}},
      {LagParameters{1, 1, 2147483648.0f, 10}, false, LagParameters{1, 1, 2147483648.0f, 10}},
      {LagParameters{1e-45f, 1, 1e38f, 10}, false, LagParameters{1e-45f, 1, 1e38f, 10}},
      // The largest float below 2^31 still fits.
      {LagParameters{1, 1, 2147483520.0f, 10}, true,
       LagParameters{1, 1, 2147483520.0f, 2147483520}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.before.interval << " " << c.before.maxDistance << " " << c.before.steps);
    LagParameters p = c.before;
    EXPECT_EQ(c.changed, ApplyMaxDistanceRule(p));
    ExpectParams(c.after, p);
  }
}

TEST(LagParametersTest, StepsRuleSetsMaximum) {
  LagParameters p = LagParameters{124, 124, 1240, 5};
  EXPECT_TRUE(ApplyStepsRule(p));
  ExpectParams(LagParameters{124, 124, 620, 5}, p);

  // Unlike ApplyIntervalRule, which sets the maximum to 0 when steps is 0, this rule refuses and
  // keeps 1234.
  p = LagParameters{124, 124, 1234, 0};
  EXPECT_FALSE(ApplyStepsRule(p));
  ExpectParams(LagParameters{124, 124, 1234, 0}, p);

  // 13 steps of 123457: the product rounded to float.
  p = LagParameters{123457, 123457, 0, 13};
  // 1604941 is below 2^24, so a float holds it exactly.
  EXPECT_TRUE(ApplyStepsRule(p));
  EXPECT_EQ(1604941.0f, p.maxDistance);
}

// The bounds as the window's warnings and dalk-batch's errors print them
// back, and both ends included: the next float beyond either end is refused.
TEST(LagParametersTest, FieldRanges) {
  const struct {
    const char* field;
    LagRange<float> range;
    double highest;
  } cases[] = {
      {"interval", kIntervalRange, 9999999980506447872.0},
      {"band width", kBandWidthRange, 9999999827968.0},
      {"maximum distance", kMaxDistanceRange, 100000000376832.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(0.0f, c.range.lowest);
    // Widening a float to double is exact, so this compares every digit of the bound.
    EXPECT_EQ(c.highest, static_cast<double>(c.range.highest));
    EXPECT_TRUE(c.range.Contains(0.0f));
    EXPECT_TRUE(c.range.Contains(c.range.highest));
    // Both arguments are float, so this steps to the next float. The next double would round back
    // to the bound when passed to Contains.
    EXPECT_FALSE(c.range.Contains(std::nextafter(c.range.highest, HUGE_VALF)));
    // The negative float closest to 0.
    EXPECT_FALSE(c.range.Contains(-std::nextafter(0.0f, 1.0f)));
    EXPECT_FALSE(c.range.Contains(std::nanf("")));
  }
  // No int32_t lies above this upper bound, so there is no next value to refuse as there is for
  // the float ranges.
  EXPECT_EQ(0, kStepsRange.lowest);
  EXPECT_EQ(2147483647, kStepsRange.highest);
}

}  // namespace
