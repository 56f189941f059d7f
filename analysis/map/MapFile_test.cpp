#include "analysis/map/MapFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/map/MapTestPoints.h"
#include "analysis/testing/TestTables.h"
#include "core/DataFile.h"
#include "core/testing/ScratchDir.h"

namespace {

TEST(MapPathTest, SvgBecomesMapTsv) {
  const struct {
    const char* result;
    const char* map;
  } cases[] = {
      {"wells.svg", "wells-map.tsv"},
      {"data/o.svg", "data/o-map.tsv"},
      {"old.svg.files/pts.svg", "old.svg.files/pts-map.tsv"},
      {"a.svg.svg", "a.svg-map.tsv"},
      // Without the ending, the map is appended to the name.
      {"result.txt", "result.txt-map.tsv"},
      {"wells.SVG", "wells.SVG-map.tsv"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(c.map), MapPath(c.result).str()) << c.result;
}

TEST(MapFileTest, LoadsAsAPointFile) {
  LagRule rule;
  rule.interval = 1;
  rule.maxDistance = 1;
  const double nan = std::nan("");
  SemivariogramMap map;
  ASSERT_EQ(MapStatus::kOk,
            ComputeSemivariogramMap(
                MakeRunPoints({0, 1, 0}, {0, 0, 0.5}, {{1, 3, 4}, {1, nan, 2}}, {"Zn", "pH"}), rule,
                map));
  ScratchDir dir;
  const std::string path = dir.Path("wells-map.tsv");
  WriteTextFile(path, MapFileText(map));
  CDataFile table;
  ASSERT_EQ(9, table.Load(path.c_str()));
  ASSERT_EQ(6, table.GetCols());
  const char* names[] = {"DX", "DY", "N_Zn", "Zn", "N_pH", "pH"};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(std::string(names[col]), table.GetName(col).str());
  // The first row: the top left cell at (-1, 1), which no pair reaches.
  EXPECT_EQ(-1, table.GetValue(0, 0));
  EXPECT_EQ(1, table.GetValue(0, 1));
  EXPECT_EQ(0, table.GetValue(0, 2));
  EXPECT_TRUE(table.IsMissing(0, 3));
  // The centre cell: C - A (0, 0.5), Zn (4 - 1)^2 / 2; pH (2 - 1)^2 / 2.
  EXPECT_EQ(0, table.GetValue(4, 0));
  EXPECT_EQ(0, table.GetValue(4, 1));
  EXPECT_EQ(4.5, table.GetValue(4, 3));
  EXPECT_EQ(0.5, table.GetValue(4, 5));
  // Zn pairs reach 5 of the 9 cells; pH, missing at B, only A - C and C - A.
  EXPECT_EQ(4, table.GetMissingCount(3));
  EXPECT_EQ(7, table.GetMissingCount(5));
}

TEST(MapFileTest, WritesCentresAndSemivariancesWithTenDigits) {
  LagRule rule;
  rule.interval = 0.3;
  rule.maxDistance = 0;
  SemivariogramMap map;
  ASSERT_EQ(MapStatus::kOk,
            ComputeSemivariogramMap(MakeRunPoints({1e6, 1e6 + 0.01}, {0, 0}, {{0, 1.0 / 3}}, {"V"}),
                                    rule, map));
  // One cell of 0.3 m around (0, 0); (1/3)^2 / 2 = 0.0555... .
  EXPECT_EQ("DX\tDY\tN_V\tV\n0\t0\t2\t0.05555555556\n", MapFileText(map));
}

}  // namespace
