#include "analysis/kernel/PointGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// With 2-byte and with 4-byte list entries, at the edges and in the middle
// of the extent, in crowded and sparse cells: a cell's list holds every
// point of its own and the eight cells around it, in ascending point number,
// and the points keep their coordinates and values in cell order.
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
    for (int32_t l = 0; l < lanes; ++l) values[i * lanes + l] = i + 0.5 * l;
  }
  const double maxDistance = 9;
  for (int32_t narrowPoints : {65536, 0}) {
    SCOPED_TRACE(narrowPoints);
    PairPoints points{n, lanes, x.data(), y.data(), values.data(), nullptr};
    PointGrid grid;
    ASSERT_TRUE(grid.Plan(points, maxDistance, narrowPoints));
    grid.Fill(points);
    const PointValues arranged = grid.Values();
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
      ASSERT_EQ(values[i * lanes + 1], arranged.values[position * lanes + 1]);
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
