#include "analysis/input/RunPoints.h"

#include <gtest/gtest.h>

#include "analysis/testing/TestTables.h"

namespace {

// Per property, the kept points whose value is a number: rows without a
// coordinate or without the property's value are left out; the other
// property's missing cells do not matter.
TEST(PropertyPointsTest, RowsWithCoordinatesAndTheValue) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "points.txt",
                               "X Y A B\n"
                               "0 0 1 5\n"
                               "10 - 2 6\n"
                               "20 5 x 7\n"
                               "30 6 4 -\n"
                               "40 7 8\n",
                               {2, 3});
  const std::vector<PropertyPoints> properties = PropertyPointsOf(ReadRunPoints(*table));
  ASSERT_EQ(properties.size(), 2u);
  const PropertyPoints& a = properties[0];
  EXPECT_EQ(a.rows, (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(a.x, (std::vector<double>{0, 30, 40}));
  EXPECT_EQ(a.y, (std::vector<double>{0, 6, 7}));
  EXPECT_EQ(a.value, (std::vector<double>{1, 4, 8}));
  const PropertyPoints& b = properties[1];
  EXPECT_EQ(b.rows, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(b.value, (std::vector<double>{5, 7}));
}

// Longitude and latitude come in metres, as the run measures them.
TEST(PropertyPointsTest, LonLatInMetres) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "lonlat.txt", "10.0 50.0 1\n10.01 50.0 2\n10.0 50.01 3\n", {2});
  table->SetCoordType(CDataFile::kLonLat);
  std::vector<double> x(3), y(3);
  table->GetCoords(x.data(), y.data());
  const PropertyPoints points = PropertyPointsOf(ReadRunPoints(*table))[0];
  EXPECT_EQ(points.x, x);
  EXPECT_EQ(points.y, y);
  EXPECT_GT(points.x[1] - points.x[0], 700);  // 0.01 degree of longitude at 50 degrees north
  EXPECT_GT(points.y[2] - points.y[0], 1100);
}

}  // namespace
