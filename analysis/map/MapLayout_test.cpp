#include "analysis/map/MapLayout.h"

#include <gtest/gtest.h>

#include "analysis/map/SemivariogramMap.h"

namespace {

TEST(MapLayoutTest, CellsFollowTheGstatRule) {
  // W = 1, C = 1: K = 3, xul = -1.5, yul = 1.5, the map spans -1.5 .. 1.5.
  const MapLayout layout(1, 1);
  EXPECT_EQ(3, layout.cellsPerAxis());
  EXPECT_EQ(-1.5, layout.left());
  EXPECT_EQ(1.5, layout.top());
  EXPECT_EQ(1.5, layout.right());
  EXPECT_EQ(-1.5, layout.bottom());
  EXPECT_EQ(-1, layout.CentreX(0));
  EXPECT_EQ(1, layout.CentreX(2));
  EXPECT_EQ(1, layout.CentreY(0));
  EXPECT_EQ(-1, layout.CentreY(2));

  const struct {
    double dx, dy;
    int32_t cell;  // row * 3 + column, -1 outside
  } cases[] = {
      {0, 0, 4},
      // A lower edge belongs to the cell above it: columns and rows count
      // floor((dx - xul) / W) and floor((yul - dy) / W).
      {-0.5, 0, 4},
      {0.5, 0, 5},
      {0, 0.5, 4},
      {0, -0.5, 7},
      // The outer edges are in, the last column and row closed by min(.., K - 1).
      {-1.5, 1.5, 0},
      {1.5, -1.5, 8},
      {1.5, 1.5, 2},
      // Beyond them, out.
      {1.5000001, 0, -1},
      {0, -1.5000001, -1},
      {-1.5000001, 0, -1},
      {0, 1.5000001, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.cell, layout.CellOf(c.dx, c.dy)) << c.dx << ", " << c.dy;
  }
}

TEST(MapLayoutTest, AnExtentNotAWholeNumberOfHalfIntervals) {
  // W = 2, C = 3: K = floor(3) + 1 = 4, xul = -4, yul = -3 + 3.5 * 2 = 4.
  const MapLayout layout(2, 3);
  EXPECT_EQ(4, layout.cellsPerAxis());
  EXPECT_EQ(-4, layout.left());
  EXPECT_EQ(4, layout.right());
  EXPECT_EQ(4, layout.top());
  EXPECT_EQ(-4, layout.bottom());
  EXPECT_EQ(-3, layout.CentreX(0));
  EXPECT_EQ(3, layout.CentreY(0));
  // C = 0: one cell around the zero separation.
  const MapLayout single(5, 0);
  EXPECT_EQ(1, single.cellsPerAxis());
  EXPECT_EQ(0, single.CellOf(2.5, -2.5));
  EXPECT_EQ(-1, single.CellOf(2.6, 0));
}

TEST(MapLayoutTest, MoreThan4096CellsPerAxisAreRefused) {
  LagRule rule;
  rule.interval = 1;
  MapLayout layout;
  double cells = 0;
  rule.maxDistance = 2047.5;  // K = 4096
  EXPECT_EQ(MapStatus::kOk, MapLayoutOf(rule, &layout, &cells));
  EXPECT_EQ(4096, layout.cellsPerAxis());
  rule.maxDistance = 2048;  // K = 4097
  EXPECT_EQ(MapStatus::kTooLarge, MapLayoutOf(rule, &layout, &cells));
  EXPECT_EQ(4097, cells);
  // A tiny interval gives a count far beyond any int, still told in full.
  rule.interval = 1e-30;
  rule.maxDistance = 1e5;
  EXPECT_EQ(MapStatus::kTooLarge, MapLayoutOf(rule, &layout, &cells));
  EXPECT_EQ(
      "The semivariogram map would have 4097 x 4097 cells, more than the 4096 x 4096 a map may "
      "have. Enlarge the interval: the map has one cell per interval across twice the maximum "
      "distance.",
      MapTooLargeMessage(4097));
  // 2e35 cells per axis, written out in digits.
  const std::string huge = MapTooLargeMessage(cells);
  EXPECT_EQ(0u, huge.find("The semivariogram map would have 1999999999999999")) << huge;
  EXPECT_EQ(std::string::npos, huge.find("e+")) << huge;
}

}  // namespace
