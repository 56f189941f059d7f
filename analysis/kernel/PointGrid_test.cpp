#include "analysis/kernel/PointGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Copied and compact lists, with 2-byte and with 4-byte entries, at the
// edges and in the middle of the extent, in crowded and sparse cells: a
// cell's list holds every point of its own and the eight cells around it, in
// ascending point number, copied lists with its coordinates less the cell's
// centre, and the points keep their coordinates and values in cell order,
// the values without the lane no point uses.
TEST(PointGridTest, ListsHoldTheNeighbourhoodInPointOrder) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const int32_t n = 3000;
  const int32_t lanes = 4;
  std::vector<double> x(n), y(n), values(static_cast<size_t>(n) * lanes);
  for (int32_t i = 0; i < n; ++i) {
    // A crowd in one corner, the rest spread out.
    const bool crowd = i % 3 == 0;
    x[i] = crowd ? 3 * uniform(random) : 100 * uniform(random);
    y[i] = crowd ? 3 * uniform(random) : 70 * uniform(random);
    // Three properties: the last lane, 0 in every point, is dropped.
    for (int32_t l = 0; l < 3; ++l) values[i * lanes + l] = i + 0.5 * l;
    values[i * lanes + 3] = 0;
  }
  const double maxDistance = 9;
  for (const auto& [compact, narrowPoints] :
       {std::pair{false, 65536}, {false, 0}, {true, 65536}, {true, 0}}) {
    SCOPED_TRACE(testing::Message() << "compact " << compact << ", narrow up to " << narrowPoints);
    PairPoints points{n, lanes, x.data(), y.data(), values.data(), nullptr};
    PointGrid grid;
    ASSERT_TRUE(grid.Plan(points, maxDistance, compact, narrowPoints));
    ASSERT_EQ(!compact, grid.copied());
    ASSERT_EQ(narrowPoints > 0, grid.narrow());
    grid.Fill(points);
    const PointValues arranged = grid.Values();
    ASSERT_EQ(3, arranged.kept);
    // The cells as the grid lays them out here: a little wider than the
    // maximum distance, from the smallest coordinates on.
    const double side = maxDistance * (1 + 1e-5);
    const double x0 = *std::min_element(x.begin(), x.end());
    const double y0 = *std::min_element(y.begin(), y.end());
    const auto cellX = [&](int32_t i) { return static_cast<int32_t>((x[i] - x0) / side); };
    const auto cellY = [&](int32_t i) { return static_cast<int32_t>((y[i] - y0) / side); };
    std::vector<int32_t> at(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const int32_t position = grid.PositionOf(i);
      ASSERT_EQ(i, grid.pointAt()[position]);
      ASSERT_EQ(x[i], grid.x()[position]);
      ASSERT_EQ(y[i], grid.y()[position]);
      for (int32_t l = 0; l < 3; ++l) {
        ASSERT_EQ(values[i * lanes + l], arranged.values[position * arranged.kept + l]);
      }
      // The list of i's cell: every point of the 3 x 3 cells around it, in
      // ascending point number.
      const PointGrid::Neighbourhood near = grid.NeighbourhoodOf(grid.CellOf(i));
      grid.PositionsOf(near, 0, near.bands.points, at.data());
      std::vector<int32_t> listed;
      for (int32_t t = 0; t < near.bands.points; ++t) listed.push_back(grid.pointAt()[at[t]]);
      std::vector<int32_t> expected;
      for (int32_t j = 0; j < n; ++j) {
        if (std::abs(cellX(j) - cellX(i)) <= 1 && std::abs(cellY(j) - cellY(i)) <= 1) {
          expected.push_back(j);
        }
      }
      ASSERT_EQ(expected, listed) << i;
      if (grid.copied()) {
        const int32_t cell = grid.CellOf(i);
        for (int32_t t = 0; t < near.bands.points; ++t) {
          const int32_t j = listed[static_cast<size_t>(t)];
          ASSERT_EQ(static_cast<float>(x[j] - grid.CentreX(cell)), grid.listX()[near.list + t]);
          ASSERT_EQ(static_cast<float>(y[j] - grid.CentreY(cell)), grid.listY()[near.list + t]);
        }
        ASSERT_NEAR(x0 + (cellX(i) + 0.5) * side, grid.CentreX(cell), 1e-9);
        ASSERT_NEAR(y0 + (cellY(i) + 0.5) * side, grid.CentreY(cell), 1e-9);
      }
      for (int32_t j = i + 1; j < n; ++j) {
        if (std::hypot(x[j] - x[i], y[j] - y[i]) < maxDistance) {
          ASSERT_TRUE(std::binary_search(listed.begin(), listed.end(), j)) << i << " " << j;
        }
      }
      // Its cells in bands: each cell's points lie at the offsets its band
      // gives them, in ascending point number.
      int32_t points = 0;
      for (int32_t c = 0; c < near.cellCount; ++c) {
        const int32_t cell = near.cells[c];
        const int band = near.bandOf[c];
        for (int32_t p = grid.CellBegin(cell); p < grid.CellEnd(cell); ++p) {
          const int32_t offset = near.bands.OffsetOf(p, band);
          ASSERT_TRUE(offset >= 0 && offset < near.bands.points) << offset;
          ASSERT_EQ(band, near.bands.BandAt(offset));
          ASSERT_EQ(p, near.bands.PositionAt(offset));
          if (p > grid.CellBegin(cell)) {
            ASSERT_LT(grid.pointAt()[p - 1], grid.pointAt()[p]);
          }
        }
        points += grid.CellEnd(cell) - grid.CellBegin(cell);
      }
      ASSERT_EQ(near.bands.points, points);
      // A part of the list from the middle on, as a scanner reads it.
      if (near.bands.points > 2) {
        std::vector<int32_t> part(static_cast<size_t>(near.bands.points));
        grid.PositionsOf(near, 1, near.bands.points - 1, part.data());
        ASSERT_TRUE(std::equal(part.begin(), part.begin() + near.bands.points - 1, at.begin() + 1));
      }
    }
  }
}

}  // namespace
