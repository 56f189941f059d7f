#include "plot/PlotScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/ResultFixture.h"

namespace {

constexpr double W = 100;
constexpr double H = 50;

// Eleven rows at distances 0, 250, ... 2500; relative density rising from
// 0.05 at row 0 to 0.55 at row 10, so row 0 holds the smallest value.
std::string ElevenRows() {
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 10; ++k) rows.push_back({250.0 * k, 1.0 * k, 0.5, 0.05 + 0.05 * k, 0.1 * k});
  return ResultText({"V"}, rows);
}

}  // namespace

TEST(PlotScaleTest, ToLogicalTruncatesTowardZeroAndStaysDefined) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int expected;
  } cases[] = {
      {2.9, 2},          {-2.9, -2},          {-0.5, 0},
      {0.49, 0},         {1e300, 1000000000}, {-inf, -1000000000},
      {std::nan(""), 0}, {inf, 1000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLogical(c.v), c.expected) << c.v;
}

TEST(PlotScaleTest, BarsOfElevenRows) {
  ResultFixture file;
  ResultTable table;
  ASSERT_EQ(file.Load(ElevenRows(), table), 11);
  const CPlotScale scale(table, 0.0, 1.0, W, H);
  EXPECT_EQ(scale.XRange(), 2500.0);
  struct Case {
    int row;
    int x, left, right;
  } cases[] = {{0, 0, 0, 2}, {1, 10, 7, 12}, {5, 50, 47, 52}, {10, 100, 97, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToLogical(scale.RowX(c.row)), c.x) << c.row;
    const CPlotScale::Bar bar = scale.DensityBar(c.row, 3);
    EXPECT_EQ(ToLogical(bar.left), c.left) << c.row;
    EXPECT_EQ(ToLogical(bar.right), c.right) << c.row;
  }
  // Heights from the density's own extremes, not from the vertical range.
  EXPECT_EQ(scale.DensityBar(0, 3).top, 0.0);
  EXPECT_EQ(scale.DensityBar(10, 3).top, H);
  EXPECT_EQ(ToLogical(scale.DensityBar(5, 3).top), 25);
}

TEST(PlotScaleTest, ValuesAndReferenceLineUseTheVerticalRange) {
  ResultFixture file;
  ResultTable table;
  ASSERT_EQ(file.Load(ElevenRows(), table), 11);
  // A value less than a hundredth of the range above its lower end truncates
  // to a mark of height 0.
  const CPlotScale wide(table, 0.0, 1.5, W, H);
  EXPECT_EQ(ToLogical(wide.ValueY(0.01) - 0.5), 0);
  EXPECT_EQ(ToLogical(wide.ValueY(0.01) + 0.5), 0);
  EXPECT_EQ(ToLogical(wide.ValueY(0.75)), 25);
  EXPECT_EQ(ToLogical(wide.ReferenceY()), 33);
  // With a range of 0 to 0.5 the reference line lies above the plot area.
  EXPECT_EQ(ToLogical(CPlotScale(table, 0.0, 0.5, W, H).ReferenceY()), 100);
  EXPECT_EQ(ToLogical(CPlotScale(table, -0.5, 1.0, W, H).ReferenceY()), 50);
}

TEST(PlotScaleTest, TicksAndTheirTexts) {
  ResultFixture file;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= 9; ++k) rows.push_back({100.0 * k, 1, 0.5, 0.1, 0.5});
  ResultTable table;
  ASSERT_EQ(file.Load(ResultText({"V"}, rows), table), 10);
  const CPlotScale scale(table, 0.0, 1.5, W, H);
  std::vector<std::string> distances, values;
  for (int r = 1; r <= 9; ++r) {
    distances.push_back(DistanceLabel(scale.DistanceTick(r, 9), table.Max(0)).str());
  }
  for (int r = 1; r <= 5; ++r) values.push_back(ValueLabel(scale.ValueTick(r, 5)).str());
  EXPECT_EQ(distances, (std::vector<std::string>{"100", "200", "300", "400", "500", "600", "700",
                                                 "800", "900"}));
  EXPECT_EQ(values, (std::vector<std::string>{"0.3", "0.6", "0.9", "1.2", "1.5"}));
}

TEST(PlotScaleTest, DistanceLabelsAreNeverScaled) {
  const double nan = std::nan("");
  struct Case {
    double tick, largest;
    const char* text;
  } cases[] = {
      {277.7777, 2500, "278"},         // above 1000: still metres
      {1234567, 1234567, "1234567"},   //
      {0, 0, "0"},                     // one-row result
      {-1, -1, "-1"},                  // header-only result
      {5, nan, "5"},                   //
      {0.0055556, 0.05, "0.006"},      // hand-made table below 0.1 m
      {1e-12, 1e-300, "0.000000000"},  // at most 9 decimals
      {0.25, 0.1, "0"},                // 0.1 itself keeps "%.0f"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DistanceLabel(c.tick, c.largest), c.text) << c.tick << " of " << c.largest;
  }
}

TEST(PlotScaleTest, ZeroRangesAreDrawnWithoutDividingByZero) {
  struct Case {
    const char* name;
    std::string text;
    double yMin, yMax;
    double x1;       // RowX of row 1 (row 0 for one-row tables)
    double bar0Top;  // DensityBar(0, 3).top
    double bar0Right;
    double yRange;
  } cases[] = {
      // One row: every distance equal, the bar W / 2 wide around x = 0.
      {"one row", ResultText({"V"}, {{0, 3, 1.0, 0.5, 1.0}}), 0.0, 1.0, 0.0, H, 25.0, 1.0},
      // No pairs anywhere: the range 0 .. 0 is drawn as 0 .. 0.5, no bars.
      {"all zero", ResultText({"V"}, {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}}), 0.0, 0.0, W, 0.0, 25.0,
       0.5},
      // Equal density extremes above 0: full-height bars.
      {"equal density", ResultText({"V"}, {{0, 2, 1, 0.2, 1}, {10, 2, 1, 0.2, 1}}), 0.0, 1.0, W, H,
       25.0, 1.0},
  };
  for (const Case& c : cases) {
    ResultFixture file;
    ResultTable table;
    ASSERT_GE(file.Load(c.text, table), 1) << c.name;
    const CPlotScale scale(table, c.yMin, c.yMax, W, H);
    EXPECT_EQ(scale.YRange(), c.yRange) << c.name;
    EXPECT_EQ(scale.RowX(table.rows() - 1), c.x1) << c.name;
    EXPECT_EQ(scale.DensityBar(0, 3).top, c.bar0Top) << c.name;
    EXPECT_EQ(scale.DensityBar(0, 3).right, c.bar0Right) << c.name;
    EXPECT_EQ(scale.DensityBar(0, 3).left, 0.0) << c.name;
    EXPECT_TRUE(std::isfinite(scale.ReferenceY())) << c.name;
    EXPECT_TRUE(std::isfinite(scale.ValueY(table.Value(0, 4)))) << c.name;
  }
}

TEST(PlotScaleTest, MarkColoursByColumn) {
  struct Case {
    int column;
    std::uint32_t colour;
  } cases[] = {
      {4, 0x034BC0},  // RGB(192, 75, 3)
      {5, 0x066FF3},  {8, 0x1A5E00},  {12, 0x58FD40},
      {16, 0xD2F000}, {17, 0xFD02FF},  // RGB(255, 2, 253), the last that fits 24 bits
      {18, 0x2C56B8},                  // low 24 bits of 270^3 = 0x12C56B8
      {28, 0x6A7E40},                  // low 24 bits of 420^3 = 0x46A7E40
  };
  for (const Case& c : cases) EXPECT_EQ(MarkColour(c.column), c.colour) << c.column;
}
