// Point files with cells that hold no number: the run leaves out the points
// without both coordinates and, per property, the values that are missing.
// Each file's result must equal the plain reference loop's byte for byte, and
// the sentences must name what was left out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/run/LeftOutMessage.h"
#include "analysis/testing/ReferenceText.h"
#include "analysis/result/ResultFile.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/testing/TestTables.h"

namespace {

struct RunText {
  std::string result;   // the result file's text
  std::string leftOut;  // the sentences about the cells left out
};

// The parameters go in the order interval, band width, maximum distance, as in LagParameters. Both
// returned texts come from the same computation, so the sentences describe exactly the cells that
// this result text left out.
RunText RunOn(const CDataFile& table, float interval, float bandWidth, float maxDistance) {
  Semivariogram result;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one. After a refusal `result` is empty and the code below
  // still runs on it.
  EXPECT_EQ(SemivariogramStatus::kOk,
            ComputeSemivariogram(table, {interval, bandWidth, maxDistance}, result));
  return {Capture([&](std::FILE* out) { EXPECT_TRUE(WriteResultFile(out, result)); }),
          LeftOutMessage(result.leftOut()).str()};
}

TEST(SemivariogramMissingTest, FilesWithMissingCellsMatchTheReferenceLoop) {
  struct Case {
    const char* what;
    std::string content;
    std::initializer_list<int> chosen;
    int coordType;
    float interval, maxDistance;
    const char* leftOut;
  } cases[] = {
      {"a trailing blank line",
       std::string(kWorkedExample) + "\n",
       {2},
       0,
       10,
       40,
       "Cells that hold no number were left out: 1 point with a missing coordinate. The first "
       "is on line 5, column X, where the line has no field."},
      {"NA markers in properties and coordinates",
       "X Y V W\n0 0 1 5\n10 0 3 NA\n30 0 7 2\nNA 5 4 4\n20 NA 2 1\n25 0 nan 3\n",
       {2, 3},
       0,
       5,
       40,
       "Cells that hold no number were left out: 2 points with a missing coordinate, 1 value of "
       "V and 1 value of W. The first is on line 3, column W: \"NA\"."},
      {"short rows and a trailing separator",
       "X,Y,V,W\n0,0,1,5\n10,0,3\n30,0,7,\n15,5,\n40,0,2,8\n",
       {2, 3},
       0,
       10,
       50,
       "Cells that hold no number were left out: 1 value of V and 3 values of W. The first is "
       "on line 3, column W, where the line has no field."},
      {"a property with no numbers at all",
       "X Y V W\n0 0 NA 1\n10 0 NA 2\n20 0 - 4\n",
       {2, 3},
       0,
       10,
       30,
       "Cells that hold no number were left out: 3 values of V. The first is on line 2, column "
       "V: \"NA\"."},
      {"longitude/latitude with the first row's latitude missing",
       "Lon Lat Zn\n11.001 NA 5\n11.002 47.001 6\n11.010 47.002 9\n11.004 47.010 7\n"
       "11.020 47.020 1\n",
       {2},
       1,
       200,
       3000,
       "Cells that hold no number were left out: 1 point with a missing coordinate. The first "
       "is on line 2, column Lat: \"NA\"."},
      {"no point left",
       "X Y V\nNA 1 2\n3 - 4\n\n",
       {2},
       0,
       10,
       40,
       "Cells that hold no number were left out: 3 points with a missing coordinate. The first "
       "is on line 2, column X: \"NA\"."},
      {"one point left",
       "X Y V\n1 1 2\nNA 2 3\n",
       {2},
       0,
       10,
       40,
       "Cells that hold no number were left out: 1 point with a missing coordinate. The first "
       "is on line 3, column X: \"NA\"."},
      {"missing cells only in a column not chosen",
       "X Y V W\n0 0 1 NA\n10 0 3 4\n",
       {2},
       0,
       10,
       20,
       ""},
  };
  ScratchDir dir;
  // The band width is passed equal to the interval to both the run and the reference, so a
  // difference in the texts comes from the handling of missing cells or coordinates and not from
  // unequal parameters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = LoadPlanarTable(dir, "gaps.txt", c.content, c.chosen);
    table->SetCoordType(static_cast<int16_t>(c.coordType));
    const RunText run = RunOn(*table, c.interval, c.interval, c.maxDistance);
    EXPECT_EQ(ReferenceText(*table, {c.interval, c.interval, c.maxDistance}), run.result);
    EXPECT_EQ(c.leftOut, run.leftOut);
  }
}

// The blank line lacks V as well as its coordinates, yet no N_V column may appear: the row is
// dropped as a point before its V could matter.
TEST(SemivariogramMissingTest, ATrailingBlankLineChangesNothing) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "example.txt", std::string(kWorkedExample) + "\n", {2});
  // The table keeps the blank line as a row, three points and one empty row, so it is the run that
  // leaves it out and not the loading.
  EXPECT_EQ(4, table->GetRows());
  EXPECT_EQ(kWorkedExampleResult, RunOn(*table, 10, 10, 40).result);
}

// A fourth point at x = 20 without a value of V: its pairs count in the
// density, but the semivariances and the variance are the worked example's.
TEST(SemivariogramMissingTest, AMissingValueCountsItsPairsButNotItsDifferences) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "example.txt", std::string(kWorkedExample) + "20 0 NA\n", {2});
  // With n = 4 the relative density is the pair count over 4 * 3: three pairs at 10 give 3 / 12 =
  // 0.25. N_V shows that only one of those three has both values, so the semivariance divides by 2
  // * 1 and not by 2 * 3. The variance, about 9.3333, comes from the three numbers of V alone: 2 /
  // 9.3333 = 0.21428571.
  EXPECT_EQ(
      "Dis\tDensity\tV\tREL_Dis\tREL_V\tN_V\t\n"
      "     0\t0\t0.00000000\t0.00000000\t0.00000000\t0\t\n"
      "    10\t3\t2.00000000\t0.25000000\t0.21428571\t1\t\n"
      "    20\t2\t8.00000000\t0.16666667\t0.85714286\t1\t\n"
      "    30\t1\t18.00000000\t0.08333333\t1.92857143\t1\t\n"
      "    40\t0\t0.00000000\t0.00000000\t0.00000000\t0\t\n",
      RunOn(*table, 10, 10, 40).result);
}

}  // namespace
