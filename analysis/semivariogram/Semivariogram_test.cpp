/*
 * Checks the semivariogram computation and its result text on small tables whose answers can be
 * worked out by hand. Every test loads its table from text with the chosen columns marked, then
 * runs ComputeSemivariogram on it. Tests of the arithmetic and the layout compare the whole text
 * that WriteResultFile produces, while those of lag classes and pair totals read the counts and
 * sums directly. Refused parameters and values are compared by status. The run on a result path,
 * with its temporary file and messages, plays no part here.
 */
#include "analysis/semivariogram/Semivariogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/result/ResultFile.h"
#include "analysis/testing/TestTables.h"

namespace {

// The result file text of a run, or the status when it is refused.
std::string ResultText(const CDataFile& table, float interval, float bandWidth, float maxDistance) {
  Semivariogram result;
  const SemivariogramStatus status =
      ComputeSemivariogram(table, {interval, bandWidth, maxDistance}, result);
  // A refusal becomes text too, so an unexpected one shows up in the failed comparison as the
  // status's position in the enum, for example "status 2" for a zero interval.
  if (status != SemivariogramStatus::kOk) return "status " + std::to_string(int(status));
  return Capture([&](std::FILE* out) { EXPECT_TRUE(WriteResultFile(out, result)); });
}

TEST(SemivariogramTest, WorkedExampleByteForByte) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "example.txt", kWorkedExample, {2});
  EXPECT_EQ(kWorkedExampleResult, ResultText(*table, 10, 10, 40));
}

// Two points d metres apart: the class the pair goes to, or -1 for none.
TEST(SemivariogramTest, ClassRule) {
  // The interval is 10 throughout. With half band h, a pair belongs to lag L when L - h < d <= L +
  // h: for band width 6, lag 10 takes 8 and 13 but not 7, and 17 falls between lags 10 and 20.
  // From a band width of 20 on, the bands would overlap, and the pair goes only to the highest lag
  // strictly below d. A distance of 0 has no such lag and gets no class.
  struct Case {
    double d;
    float bandWidth;
    float maxDistance;
    int expected;
  } cases[] = {
      // Band width equal to the interval: the nearest lag, midway goes down.
      {15, 10, 100, 1},
      {5, 10, 100, 0},
      {14, 10, 100, 1},
      {16, 10, 100, 2},
      {0, 10, 100, 0},
      {99, 10, 100, 10},
      // A pair at exactly the maximum distance is not counted; the last
      // class gets only pairs within h below it.
      {100, 10, 100, -1},
      {39, 10, 40, 4},
      {34, 10, 40, 3},
      // Band width below the interval: h above a lag counts, h below not.
      {13, 6, 100, 1},
      {7, 6, 100, -1},
      {8, 6, 100, 1},
      {17, 6, 100, -1},
      {0, 6, 100, 0},
      // At least twice the interval: the lag strictly below d.
      {20, 20, 100, 1},
      {15, 20, 100, 1},
      {5, 20, 100, 0},
      {1, 20, 100, 0},
      {0, 20, 100, -1},
      {30, 25, 100, 2},
      {0, 25, 100, -1},
      // Band width 0: nothing counts.
      {10, 0, 100, -1},
      {15, 0, 100, -1},
      {0, 0, 100, -1},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    std::ostringstream content;
    content << "X Y V\n0 0 1\n" << c.d << " 0 4\n";
    auto table = LoadPlanarTable(dir, "pair.txt", content.str(), {2});
    Semivariogram result;
    ASSERT_EQ(SemivariogramStatus::kOk,
              ComputeSemivariogram(*table, {10, c.bandWidth, c.maxDistance}, result));
    int found = -1;
    // Only the real classes are searched. A pair without class is tallied in the slots from
    // classes() on, so `found` stays -1 for it.
    for (int32_t k = 0; k < result.classes(); ++k) {
      if (result.Count(k) != 0) {
        EXPECT_EQ(-1, found) << "d " << c.d << ": a second class " << k;
        EXPECT_EQ(1, result.Count(k));
        // Sum is the plain squared difference, (4 - 1)^2 = 9; the halving and the division by the
        // pair count come later, in the semivariance.
        EXPECT_EQ(9.0, result.Sum(k, 0));
        found = k;
      }
    }
    EXPECT_EQ(c.expected, found) << "d " << c.d << " band width " << c.bandWidth << " max "
                                 << c.maxDistance;
  }
}

TEST(SemivariogramTest, ClassCount) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", kWorkedExample, {2});
  // The count is ceil(maxDistance / interval) + 1, the extra one being lag 0. So 35 / 10 rounds up
  // to 4 and gives 5 classes, the same as 40, while 40.001 needs a sixth. 1.6f is exactly four
  // times 0.4f, so float rounding adds no class there.
  struct Case {
    float interval;
    float maxDistance;
    int32_t classes;
  } cases[] = {
      {10, 0, 1}, {10, 35, 5}, {10, 40, 5}, {10, 40.001f, 6}, {0.4f, 1.6f, 5},
  };
  for (const Case& c : cases) {
    Semivariogram result;
    ASSERT_EQ(SemivariogramStatus::kOk,
              ComputeSemivariogram(*table, {c.interval, c.interval, c.maxDistance}, result));
    EXPECT_EQ(c.classes, result.classes()) << c.interval << " " << c.maxDistance;
  }
  // A maximum distance of 0 is accepted and leaves lag 0 alone, without pairs because the maximum
  // itself is excluded.
  EXPECT_EQ(
      "Dis\tDensity\tV\tREL_Dis\tREL_V\t\n"
      "     0\t0\t0.00000000\t0.00000000\t0.00000000\t\n",
      ResultText(*table, 10, 10, 0));
}

TEST(SemivariogramTest, Refusals) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt", kWorkedExample, {2});
  auto none = LoadPlanarTable(dir, "none.txt", "X Y V\n0 0 1\n10 0 3\n", {});
  auto huge = LoadPlanarTable(dir, "huge.txt", "X Y V\n0 0 1e200\n10 0 3\n", {2});
  const float inf = HUGE_VALF;
  // Several cases pin the order of the checks. A zero interval is reported before the division by
  // it, and infinity or NaN before the sign test, which NaN would pass. 1e14 / 1e-30 and 2^31 / 1
  // both need more classes than an int32_t can number. The values come last, once the lag rule has
  // passed: 1e200 squared is beyond the range of a double.
  struct Case {
    const CDataFile* table;
    float interval, bandWidth, maxDistance;
    SemivariogramStatus expected;
  } cases[] = {
      {none.get(), 10, 10, 40, SemivariogramStatus::kNoProperty},
      {table.get(), 0, 10, 40, SemivariogramStatus::kZeroInterval},
      {table.get(), 0, 0, 0, SemivariogramStatus::kZeroInterval},
      {table.get(), 1e-30f, 1e-30f, 1e14f, SemivariogramStatus::kTooManyClasses},
      {table.get(), 1, 1, 2147483648.0f, SemivariogramStatus::kTooManyClasses},
      {table.get(), inf, inf, inf, SemivariogramStatus::kNotFinite},
      {table.get(), 10, 10, std::nanf(""), SemivariogramStatus::kNotFinite},
      {huge.get(), 10, 10, 40, SemivariogramStatus::kValuesTooLarge},
      {table.get(), 10, 10, -40, SemivariogramStatus::kInvalidParameters},
      {table.get(), -10, 10, 40, SemivariogramStatus::kInvalidParameters},
  };
  for (const Case& c : cases) {
    Semivariogram result;
    EXPECT_EQ(c.expected,
              ComputeSemivariogram(*c.table, {c.interval, c.bandWidth, c.maxDistance}, result))
        << c.interval << " " << c.bandWidth << " " << c.maxDistance;
  }
}

TEST(SemivariogramTest, PropertiesInAscendingColumnOrder) {
  ScratchDir dir;
  // Coordinates in columns 1 and 3; columns 4 and 2 chosen, in that order.
  auto table = LoadPlanarTable(dir, "cols.txt",
                               "A X B Y C\n"
                               "1 0 5 0 100\n"
                               "2 3 7 4 300\n",
                               {4, 2}, 1, 3);
  // The points are (0, 0) and (3, 4), so their distance is 5 and below the maximum of 5.5. B gives
  // 2^2 / 2 = 2 and C gives 200^2 / 2 = 20000. The sample variance of two values is also half
  // their squared difference, which makes both relative semivariances 1.
  EXPECT_EQ(
      "Dis\tDensity\tB\tC\tREL_Dis\tREL_B\tREL_C\t\n"
      "     0\t0\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t\n"
      "     5\t1\t2.00000000\t20000.00000000\t0.50000000\t1.00000000\t1.00000000\t\n"
      "    10\t0\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t\n",
      ResultText(*table, 5, 5, 5.5f));
}

TEST(SemivariogramTest, HeaderlessFileNamesFields) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "noheader.txt", "1 1 5\n4 5 9\n", {2});
  const std::string text = ResultText(*table, 10, 10, 10);
  // The number in the made-up name is the zero-based column index: the third column is FIELD2.
  // Only the header line is compared.
  EXPECT_EQ("Dis\tDensity\tFIELD2\tREL_Dis\tREL_FIELD2\t\n", text.substr(0, text.find('\n') + 1));
}

TEST(SemivariogramTest, ConstantPropertyHasRelativeSemivarianceZero) {
  ScratchDir dir;
  // Y is both a coordinate and a chosen property; V never changes.
  auto table = LoadPlanarTable(dir, "flat.txt", "X Y V\n0 0 2\n0 10 2\n0 20 2\n", {1, 2});
  // V has variance 0, and its relative semivariance must be written as 0 instead of the NaN of 0 /
  // 0. Y has variance 100: two pairs at lag 10 give 200 / (2 * 2) = 50, relative 0.5, and one pair
  // at lag 20 gives 400 / 2 = 200, relative 2, so relative values may exceed 1.
  EXPECT_EQ(
      "Dis\tDensity\tY\tV\tREL_Dis\tREL_Y\tREL_V\t\n"
      "     0\t0\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t\n"
      "    10\t2\t50.00000000\t0.00000000\t0.33333333\t0.50000000\t0.00000000\t\n"
      "    20\t1\t200.00000000\t0.00000000\t0.16666667\t2.00000000\t0.00000000\t\n"
      "    30\t0\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t0.00000000\t\n",
      ResultText(*table, 10, 10, 25));
}

// The computation itself accepts one point or none, where n * (n - 1) is 0, and must write zeros
// instead of dividing by it. Refusing such a table is left to the run around it.
TEST(SemivariogramTest, FewerThanTwoPointsWriteDensityZero) {
  ScratchDir dir;
  for (const char* content : {"X Y V\n5 5 1\n", "X Y V\n"}) {
    auto table = LoadPlanarTable(dir, "one.txt", content, {2});
    EXPECT_EQ(
        "Dis\tDensity\tV\tREL_Dis\tREL_V\t\n"
        "     0\t0\t0.00000000\t0.00000000\t0.00000000\t\n"
        "    10\t0\t0.00000000\t0.00000000\t0.00000000\t\n",
        ResultText(*table, 10, 10, 10))
        << content;
  }
}

TEST(SemivariogramTest, LagFormatting) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "two.txt", "X Y V\n0 0 1\n0 1 2\n", {2});
  // An interval of whole metres writes whole metres; any other interval
  // writes the decimals that give it back, so no two lags read the same.
  const struct {
    // Lags are padded to six characters, and a longer one such as 1234567 is written in full
    // rather than cut. The number of decimals follows the interval and holds for every row, lag 0
    // included.
    float interval;
    float maxDistance;
    const char* lags;
  } cases[] = {
      {10, 30, "     0|    10|    20|    30|"},
      {1234567, 1234567, "     0|1234567|"},
      {0.4f, 1.6f, "   0.0|   0.4|   0.8|   1.2|   1.6|"},
      {0.25f, 1, "  0.00|  0.25|  0.50|  0.75|  1.00|"},
      {0.001f, 0.003f, " 0.000| 0.001| 0.002| 0.003|"},
      {12.5f, 25, "   0.0|  12.5|  25.0|"},
  };
  for (const auto& c : cases) {
    const std::string text = ResultText(*table, c.interval, c.interval, c.maxDistance);
    std::string lags;
    std::istringstream lines(text);
    std::string line;
    // Skips the header, so that only the first field of each lag row is collected.
    std::getline(lines, line);
    while (std::getline(lines, line)) lags += line.substr(0, line.find('\t')) + "|";
    EXPECT_EQ(c.lags, lags) << c.interval;
  }
}

TEST(SemivariogramTest, RelativeDensitiesSumToAtMostHalf) {
  ScratchDir dir;
  std::string content = "X Y V\n";
  // The fixed seed repeats the same points on each run with one C library. Another library may
  // draw others, but the checks below hold for whatever points come out.
  std::srand(7);
  for (int i = 0; i < 200; ++i) {
    content += std::to_string(std::rand() % 1000) + " " + std::to_string(std::rand() % 1000) + " " +
               std::to_string(std::rand() % 50) + "\n";
  }
  auto table = LoadPlanarTable(dir, "random.txt", content, {2});
  // A maximum beyond every distance: all pairs are counted.
  Semivariogram result;
  // Coordinates stay within 0 to 999, so no distance exceeds about 1413. With the band width equal
  // to the interval the classes leave no gaps, and even coinciding points are counted, at lag 0.
  ASSERT_EQ(SemivariogramStatus::kOk, ComputeSemivariogram(*table, {100, 100, 2000}, result));
  int64_t pairs = 0;
  double density = 0;
  for (int32_t k = 0; k < result.classes(); ++k) {
    pairs += result.Count(k);
    density += static_cast<double>(result.Count(k)) / (200.0 * 199.0);
  }
  // Each pair is counted once, 19900 in all, while the density divides by 200 * 199 = 39800, hence
  // the limit of one half.
  EXPECT_EQ(200 * 199 / 2, pairs);
  EXPECT_LE(density, 0.5);
  EXPECT_NEAR(0.5, density, 1e-12);
}

TEST(SemivariogramTest, ResultReadsBackAsPointFile) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "example.txt", kWorkedExample, {2});
  const std::string resultPath = dir.Path("example.svg");
  WriteTextFile(resultPath, ResultText(*table, 10, 10, 40));

  CDataFile back;
  // Five rows for the lags 0 to 40. The tab that ends each line must not be read as a sixth
  // column.
  ASSERT_EQ(5, back.Load(resultPath.c_str()));
  EXPECT_EQ(1, back.GetHeadLines());
  ASSERT_EQ(5, back.GetCols());
  const char* names[] = {"Dis", "Density", "V", "REL_Dis", "REL_V"};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(CString(names[col]), back.GetName(col));
  EXPECT_EQ(0.0, back.GetValue(0, 0));
  EXPECT_EQ(10.0, back.GetValue(1, 0));
  EXPECT_EQ(1.0, back.GetValue(3, 1));
  EXPECT_EQ(18.0, back.GetValue(3, 2));
  // The value read back is the eight written decimals, not 1 / 6, so the comparison can be exact.
  EXPECT_EQ(0.16666667, back.GetValue(3, 3));
  EXPECT_EQ(1.92857143, back.GetValue(3, 4));
}

}  // namespace
