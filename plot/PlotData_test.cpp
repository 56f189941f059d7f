#include "plot/PlotData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plot/ResultFixture.h"

namespace {

std::vector<std::string> Names(const PlotData& data) {
  std::vector<std::string> names;
  for (const CString& s : data.series) names.push_back(s.str());
  return names;
}

}  // namespace

TEST(PlotDataTest, OnePropertyResult) {
  ResultFixture file;
  // Dis, Density, Cu, REL_Dis, REL_Cu: the range spans columns 3 and 4.
  const std::string text = ResultText(
      {"Cu"}, {{0, 0, 0.0, 0.0, 0.0}, {250, 4, 1.1, 0.2, 1.23}, {500, 6, 0.8, 0.3, 0.9}});
  ResultTable table;
  ASSERT_EQ(file.Load(text, table), 3);
  const PlotData data = DerivePlotData(table);
  EXPECT_EQ(SeriesCount(table), 2);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"Density", "Cu"}));
  EXPECT_EQ(SeriesColumn(table, 0), 3);
  EXPECT_EQ(SeriesColumn(table, 1), 4);
  EXPECT_EQ(data.strInterval, "250m");
  EXPECT_EQ(data.strMax, "500m");
  EXPECT_EQ(data.dYMin, 0.0);
  EXPECT_EQ(data.dYMax, 1.5);
}

// Pair count columns appended for properties with missing values are not
// drawn: the list and the range are those of the same file without them,
// even where the counts are far above every relative value.
TEST(PlotDataTest, AppendedPairCountsChangeNothing) {
  const std::string plain =
      "Dis\tDensity\tU\tV\tREL_Dis\tREL_U\tREL_V\t\n"
      "     0\t0\t0.0\t0.0\t0.0\t0.0\t0.0\t\n"
      "    10\t40\t1.0\t2.0\t0.4\t0.7\t1.2\t\n"
      "    20\t60\t1.5\t2.5\t0.6\t1.1\t1.3\t\n";
  const std::string appended =
      "Dis\tDensity\tU\tV\tREL_Dis\tREL_U\tREL_V\tN_U\t\n"
      "     0\t0\t0.0\t0.0\t0.0\t0.0\t0.0\t0\t\n"
      "    10\t40\t1.0\t2.0\t0.4\t0.7\t1.2\t31\t\n"
      "    20\t60\t1.5\t2.5\t0.6\t1.1\t1.3\t45\t\n";
  ResultFixture file;
  ResultTable without, with;
  ASSERT_EQ(file.Load(plain, without), 3);
  ASSERT_EQ(file.Load(appended, with), 3);
  const PlotData a = DerivePlotData(without);
  const PlotData b = DerivePlotData(with);
  EXPECT_EQ(Names(b), (std::vector<std::string>{"Density", "U", "V"}));
  EXPECT_EQ(Names(a), Names(b));
  EXPECT_EQ(SeriesCount(with), SeriesCount(without));
  EXPECT_EQ(SeriesColumn(with, 2), SeriesColumn(without, 2));
  EXPECT_EQ(a.dYMin, b.dYMin);
  EXPECT_EQ(a.dYMax, b.dYMax);
  EXPECT_EQ(b.dYMax, 1.5);
}

TEST(PlotDataTest, LabelsShowWholeMetres) {
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 10; ++k) rows.push_back({250.0 * k, 1, 0.5, 0.1, 0.5});
  ResultFixture file;
  ResultTable table;
  ASSERT_EQ(file.Load(ResultText({"V"}, rows), table), 11);
  const PlotData data = DerivePlotData(table);
  EXPECT_EQ(data.strInterval, "250m");
  EXPECT_EQ(data.strMax, "2500m");
}

// A result of a finer interval (coordinates in kilometres) has lags with
// decimals; the labels show them.
TEST(PlotDataTest, LabelsShowTheDecimalsOfAFineInterval) {
  const struct {
    double interval;
    const char* label;
    const char* max;
  } cases[] = {{0.25, "0.25m", "2.5m"}, {0.1, "0.1m", "1m"}, {0.001, "0.001m", "0.01m"}};
  for (const auto& c : cases) {
    std::vector<std::vector<double>> rows;
    for (int k = 0; k <= 10; ++k) rows.push_back({c.interval * k, 1, 0.5, 0.1, 0.5});
    ResultFixture file;
    ResultTable table;
    ASSERT_EQ(file.Load(ResultText({"V"}, rows), table), 11);
    const PlotData data = DerivePlotData(table);
    EXPECT_EQ(data.strInterval, c.label);
    EXPECT_EQ(data.strMax, c.max);
  }
}

TEST(PlotDataTest, RangeIsWidenedOutwardToHalves) {
  struct Case {
    double min, max;
    double widenedMin, widenedMax;
  } cases[] = {
      {0.0, 1.23, 0.0, 1.5},  {0.2, 1.5, 0.0, 1.5}, {0.0, 1.51, 0.0, 2.0},
      {-0.3, 0.4, -0.5, 0.5}, {0.0, 0.0, 0.0, 0.0}, {-0.5, -0.2, -0.5, 0.0},
  };
  for (const Case& c : cases) {
    double lo = c.min, hi = c.max;
    WidenToHalves(&lo, &hi);
    EXPECT_EQ(lo, c.widenedMin) << c.min << " .. " << c.max;
    EXPECT_EQ(hi, c.widenedMax) << c.min << " .. " << c.max;
  }
}

TEST(PlotDataTest, RangeSpansEveryRelativeColumnTheDensityIncluded) {
  ResultFixture file;
  // Two properties: REL_Dis (column 4) holds the largest value, REL_B
  // (column 6) the smallest.
  const std::string text =
      ResultText({"A", "B"}, {{0, 0, 0.0, 0.0, 2.7, 0.0, 0.0}, {10, 1, 1.0, 1.0, 0.1, 0.6, -0.2}});
  ResultTable table;
  ASSERT_EQ(file.Load(text, table), 2);
  const PlotData data = DerivePlotData(table);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"Density", "A", "B"}));
  EXPECT_EQ(data.dYMax, 3.0);
  EXPECT_EQ(data.dYMin, -0.5);
}

TEST(PlotDataTest, DegenerateTables) {
  struct Case {
    const char* name;
    std::string text;
    int rows;
    const char* interval;
    const char* max;
  } cases[] = {
      // No pair fell into any lag: all relative values 0.
      {"all zero", ResultText({"V"}, {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}}), 2, "10m", "10m"},
      // Row 1 lies outside the table and reads -1.0.
      {"one row", ResultText({"V"}, {{0, 0, 0, 0, 0}}), 1, "-1m", "0m"},
      // No rows: both reads of the interval give -1.0, the last row is row -1.
      {"header only", ResultText({"V"}, {}), 0, "0m", "-1m"},
  };
  for (const Case& c : cases) {
    ResultFixture file;
    ResultTable table;
    ASSERT_EQ(file.Load(c.text, table), c.rows) << c.name;
    const PlotData data = DerivePlotData(table);
    EXPECT_EQ(data.strInterval, c.interval) << c.name;
    EXPECT_EQ(data.strMax, c.max) << c.name;
    EXPECT_EQ(Names(data), (std::vector<std::string>{"Density", "V"})) << c.name;
    EXPECT_EQ(data.dYMin, 0.0) << c.name;
    EXPECT_EQ(data.dYMax, 0.0) << c.name;
  }
}

TEST(PlotDataTest, EvenColumnCountListsOnlyTheFirstHalf) {
  ResultFixture file;
  ResultTable table;
  ASSERT_EQ(file.Load("Dis Density REL_Dis extra\n0 0 0 3.2\n10 2 1 0.4\n", table), 2);
  const PlotData data = DerivePlotData(table);
  EXPECT_EQ(SeriesCount(table), 1);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"Density"}));
  // The range still covers every column after the pair counts' relative one.
  EXPECT_EQ(data.dYMax, 3.5);
}
