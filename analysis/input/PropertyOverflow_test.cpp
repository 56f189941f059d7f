#include "analysis/input/PropertyOverflow.h"
#include "analysis/input/RunPoints.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/TestTables.h"

namespace {

TEST(PropertyOverflowTest, LargestUsableMagnitudeShrinksWithThePairs) {
  EXPECT_EQ(HUGE_VAL, LargestUsableMagnitude(0));
  EXPECT_EQ(HUGE_VAL, LargestUsableMagnitude(1));
  // Two numbers: one squared difference and two squared deviations, each at
  // most (2A)^2, with a factor 2 to spare; a thousand: 499500 pairs.
  const double two = std::sqrt(DBL_MAX / (8 * 2.0));
  EXPECT_NEAR(two, LargestUsableMagnitude(2), two * 1e-12);
  const double thousand = std::sqrt(DBL_MAX / (8 * 499500.0));
  EXPECT_NEAR(thousand, LargestUsableMagnitude(1000), thousand * 1e-9);
  EXPECT_LT(LargestUsableMagnitude(1000), thousand);
}

// Every point in one place: all pairs fall into class 0, whose sum of squares
// is then as large as the values allow. At the limit the run writes finite
// numbers, exactly those of the plain loop; a step above it is refused.
TEST(PropertyOverflowTest, ValuesAtTheLimitRunAndBeyondItAreRefused) {
  ScratchDir dir;
  for (int points : {2, 3, 50}) {
    const double limit = LargestUsableMagnitude(points);
    for (const double magnitude : {limit, std::nextafter(limit, HUGE_VAL)}) {
      SCOPED_TRACE(testing::Message() << points << " points of magnitude " << magnitude);
      std::string text = "X Y V\n";
      for (int i = 0; i < points; ++i) {
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", i % 2 ? -magnitude : magnitude);
        text += "5 5 " + std::string(value) + "\n";
      }
      auto table = LoadPlanarTable(dir, "points.txt", text, {2});
      ASSERT_EQ(magnitude, table->GetMax(2));
      const std::string path = dir.Path("points.svg");
      const RunReport result = RunToFile(*table, {10, 10, 100}, path.c_str());
      if (magnitude > limit) {
        EXPECT_EQ(RunOutcome::kRefused, result.outcome);
        EXPECT_FALSE(std::filesystem::exists(path));
        continue;
      }
      ASSERT_EQ(RunOutcome::kWritten, result.outcome) << result.message.str();
      const std::string written = ReadTextFile(path);
      EXPECT_EQ(std::string::npos, written.find("inf")) << written;
      EXPECT_EQ(std::string::npos, written.find("nan")) << written;
      EXPECT_EQ(Capture([&](std::FILE* out) {
                  WriteReferenceSemivariogram(*table, {10, 10, 100}, out);
                }),
                written);
      std::filesystem::remove(path);
    }
  }
}

// Only the numbers of the points that take part count: a value of a point
// without both coordinates, a missing cell, a column not chosen.
TEST(PropertyOverflowTest, OnlyTheNumbersOfTheRunCount) {
  ScratchDir dir;
  const struct {
    const char* what;
    const char* text;
    std::initializer_list<int> chosen;
    int column;
  } cases[] = {
      {"a point without y", "X Y V\n0 0 1\n1 NA 1e300\n2 0 3\n", {2}, -1},
      {"one number", "X Y V\n0 0 1e300\n1 0 NA\n", {2}, -1},
      {"a column not chosen", "X Y V W\n0 0 1 1e300\n1 0 2 -1e300\n", {2}, -1},
      {"the first chosen column", "X Y V W\n0 0 1e200 1e300\n1 0 2 -1e300\n", {2, 3}, 2},
      {"a coordinate chosen", "X Y V\n1e200 0 1\n0 0 2\n", {0, 2}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = LoadPlanarTable(dir, "points.txt", c.text, c.chosen);
    EXPECT_EQ(c.column, ReadRunPoints(*table).overflow.column);
  }
}

}  // namespace
