#include "analysis/kernel/UnusedLanes.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/kernel/LaneLayout.h"

namespace {

// Three points a case, their lanes as given; the kept lanes must be the
// lanes up to the last that holds anything but 0 in some point, and each
// point's first lanes must follow the one before's.
TEST(UnusedLanesTest, DropsTheLastLanesThatEveryPointHoldsZeroIn) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int32_t kept;
  } cases[] = {
      {"one property", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 1},
      {"two properties", {1, 4, 0, 0, 2, 5, 0, 0, 3, 6, 0, 0}, 2},
      {"three properties", {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0}, 3},
      {"four properties: nothing dropped", {1, 4, 7, 1, 2, 5, 8, 2, 3, 6, 9, 3}, 0},
      {"a lane used only by the last point", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 9, 0}, 3},
      {"-0 is 0", {1, -0.0, 0, -0.0, 2, 0, -0.0, 0, 3, -0.0, 0, 0}, 1},
      {"a zero lane before a used one stays", {1, 0, 7, 0, 2, 0, 8, 0, 3, 0, 9, 0}, 3},
      {"every value 0: one lane kept", {0, 0, 0, 0, -0.0, 0, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.values.size()) / kLanesPerGroup;
    std::vector<double> values = c.values;
    ASSERT_EQ(c.kept, DropUnusedLanes(values.data(), n));
    ASSERT_EQ(c.values.size(), values.size());
    if (c.kept == 0) {
      EXPECT_EQ(c.values, values);
      continue;
    }
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t lane = 0; lane < c.kept; ++lane) {
        EXPECT_EQ(c.values[i * kLanesPerGroup + lane], values[i * c.kept + lane])
            << i << " " << lane;
      }
    }
  }
}

}  // namespace
