#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DataFile.h"
#include "core/testing/ScratchFile.h"

namespace {

TEST(DataFileCoordsTest, ToMetresKnownAnswers) {
  // At the equator one degree of longitude is (a + 170) K metres.
  double x = 1, y = 0;
  CDataFile::ToMetres(0, 0, x, y);
  EXPECT_EQ(x, (6378137.0 + 170) * (3.1415926 / 180));
  EXPECT_NEAR(x, 111322.456, 0.0005);
  EXPECT_EQ(y, 0.0);
  // One degree north uses the meridian radius at 0.5 degrees.
  x = 0, y = 1;
  CDataFile::ToMetres(0, 0, x, y);
  EXPECT_EQ(x, 0.0);
  EXPECT_NEAR(y, 110577.326, 0.0005);
  // The corner itself is the origin.
  x = 116.38, y = 39.9;
  CDataFile::ToMetres(116.38, 39.9, x, y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
}

TEST(DataFileCoordsTest, PlanarCoordinatesAreTheRawValues) {
  ScratchFile file("X Y V\n0 0 1\n3 4 2\n1.5 -2 3\n");
  CDataFile table;
  ASSERT_EQ(table.Load(file.path().c_str()), 3);
  table.SetCoordType(0);
  // The extent runs from (0, -2) to (3, 4): half of sqrt(9 + 36).
  EXPECT_EQ(table.GetHalfDiagonal(), 0.5 * std::sqrt(45.0));
  std::vector<double> x(3), y(3);
  table.GetCoords(x.data(), y.data());
  EXPECT_EQ(x, (std::vector<double>{0, 3, 1.5}));
  EXPECT_EQ(y, (std::vector<double>{0, 4, -2}));

  ScratchFile box("X Y V\n0 0 1\n3 4 2\n");
  CDataFile threeFour;
  ASSERT_EQ(threeFour.Load(box.path().c_str()), 2);
  threeFour.SetCoordType(0);
  EXPECT_EQ(threeFour.GetHalfDiagonal(), 2.5);
  // The same numbers as degrees are converted: the type is never guessed.
  threeFour.SetCoordType(1);
  EXPECT_GT(threeFour.GetHalfDiagonal(), 250000.0);
}

TEST(DataFileCoordsTest, GeographicPointsConvertFromTheirMinimumCorner) {
  CDataFile table;
  ASSERT_EQ(table.Load(DALK_TESTDATA_DIR "/lonlat.txt"), 5);
  std::vector<double> x(5), y(5);
  table.GetCoords(x.data(), y.data());
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(x[i], 0.0) << i;
    EXPECT_GE(y[i], 0.0) << i;
    double px = table.GetValue(i, 0), py = table.GetValue(i, 1);
    CDataFile::ToMetres(table.GetMin(0), table.GetMin(1), px, py);
    EXPECT_EQ(x[i], px) << i;
    EXPECT_EQ(y[i], py) << i;
  }
  // The last point holds both minima.
  EXPECT_EQ(x[4], 0.0);
  EXPECT_EQ(y[4], 0.0);
  // Other columns can be the coordinates.
  table.SetCoordCols(2, 1);
  table.GetCoords(x.data(), y.data());
  EXPECT_EQ(x[4], 0.0);
  EXPECT_GT(x[0], 0.0);

  table.SetCoordCols(0, 1);
  double dx = table.GetMax(0), dy = table.GetMax(1);
  CDataFile::ToMetres(table.GetMin(0), table.GetMin(1), dx, dy);
  EXPECT_EQ(table.GetHalfDiagonal(), 0.5 * std::sqrt(dx * dx + dy * dy));
}

TEST(DataFileCoordsTest, NoExtentGivesZero) {
  const struct {
    const char* what;
    const char* content;
    int rows;
  } cases[] = {
      {"coincident points", "lon lat v\n10.5 45.25 1\n10.5 45.25 2\n10.5 45.25 3\n", 3},
      {"one point", "10.5 45.25 1\n", 1},
      {"no rows", "lon lat v\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file(c.content);
    CDataFile table;
    ASSERT_EQ(table.Load(file.path().c_str()), c.rows);
    for (int type = 0; type <= 1; ++type) {
      table.SetCoordType(static_cast<int16_t>(type));
      EXPECT_EQ(table.GetHalfDiagonal(), 0.0);
      std::vector<double> x(4, -7.0), y(4, -7.0);
      table.GetCoords(x.data(), y.data());
      for (int i = 0; i < 4; ++i) {
        const double expected_x = i < c.rows ? (type == 0 ? 10.5 : 0.0) : -7.0;
        const double expected_y = i < c.rows ? (type == 0 ? 45.25 : 0.0) : -7.0;
        EXPECT_EQ(x[i], expected_x) << i;
        EXPECT_EQ(y[i], expected_y) << i;
      }
    }
  }
}

}  // namespace
