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

// The expected metres come from the textbook radii of curvature on WGS84
// (a = 6378137, b = 6356752.3142, e^2 = 1 - b^2 / a^2) at the mean latitude
// phi of corner and point: N = a / sqrt(1 - e^2 sin^2 phi) east,
// M = a (1 - e^2) / (1 - e^2 sin^2 phi)^1.5 north, each lifted by 170 m and
// taken per degree with pi as 3.1415926; worked out in Python apart from the
// code.
TEST(DataFileCoordsTest, GeographicPointsConvertFromTheirMinimumCorner) {
  CDataFile table;
  ASSERT_EQ(table.Load(DALK_TESTDATA_DIR "/lonlat.txt"), 5);
  const struct {
    double x, y;
  } expected[] = {
      {12583154.077980, 5549096.134771},  // 116.40 E 39.90 N
      {12585017.966603, 5550205.041884},  // 116.42 E 39.91 N
      {12582785.061777, 5554640.687337},  // 116.41 E 39.95 N
      {12580134.528322, 5552422.861210},  // 116.38 E 39.93 N
      {0, 0},                             // -0.5 E -10.25 N holds both minima
  };
  std::vector<double> x(5), y(5);
  table.GetCoords(x.data(), y.data());
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(x[i], expected[i].x, 1e-6) << i;
    EXPECT_NEAR(y[i], expected[i].y, 1e-6) << i;
  }
  EXPECT_EQ(x[4], 0.0);
  EXPECT_EQ(y[4], 0.0);
  // Half the diagonal from the corner to (116.42 E, 39.95 N), the same way.
  EXPECT_NEAR(table.GetHalfDiagonal(), 6877637.665379, 1e-6);

  // Other columns can be the coordinates.
  table.SetCoordCols(2, 1);
  table.GetCoords(x.data(), y.data());
  EXPECT_EQ(x[4], 0.0);
  EXPECT_GT(x[0], 0.0);
}

// Over a few kilometres the flat conversion keeps the distances on the
// ellipsoid, lengthened by the 170 m height (170 / 6.38e6 = 2.7e-5). The
// geodesic distances from the corner (116.38 E, 39.90 N) are Vincenty's
// inverse formula on WGS84, worked out in Python.
TEST(DataFileCoordsTest, SmallExtentKeepsTheGeodesicDistances) {
  ScratchFile file("lon lat v\n116.38 39.90 1\n116.40 39.90 2\n116.42 39.91 3\n116.41 39.95 4\n");
  CDataFile table;
  ASSERT_EQ(table.Load(file.path().c_str()), 4);
  const double geodesic[] = {0, 1710.3659, 3596.1831, 6115.4051};
  std::vector<double> x(4), y(4);
  table.GetCoords(x.data(), y.data());
  for (int i = 1; i < 4; ++i) {
    const double flat = std::hypot(x[i], y[i]);
    EXPECT_NEAR(flat / geodesic[i], 1 + 2.66e-5, 1e-6) << i;
  }
  EXPECT_EQ(y[1], 0.0);  // on the corner's parallel
}

// A coordinate column outside the table reads -1.0 in every row.
TEST(DataFileCoordsTest, CoordinateColumnOutsideTheTable) {
  ScratchFile file("X Y V\n0 0 1\n3 4 2\n");
  CDataFile table;
  ASSERT_EQ(table.Load(file.path().c_str()), 2);
  table.SetCoordCols(7, 1);
  std::vector<double> x(2), y(2);
  table.SetCoordType(CDataFile::kPlanar);
  table.GetCoords(x.data(), y.data());
  EXPECT_EQ(x, (std::vector<double>{-1, -1}));
  EXPECT_EQ(y, (std::vector<double>{0, 4}));
  EXPECT_EQ(table.GetHalfDiagonal(), 2.0);  // the y extent alone
  table.SetCoordType(CDataFile::kLonLat);
  table.GetCoords(x.data(), y.data());
  EXPECT_EQ(x, (std::vector<double>{0, 0}));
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
        const double expectedX = i < c.rows ? (type == 0 ? 10.5 : 0.0) : -7.0;
        const double expectedY = i < c.rows ? (type == 0 ? 45.25 : 0.0) : -7.0;
        EXPECT_EQ(x[i], expectedX) << i;
        EXPECT_EQ(y[i], expectedY) << i;
      }
    }
  }
}

}  // namespace
