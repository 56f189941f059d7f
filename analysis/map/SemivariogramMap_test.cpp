#include "analysis/map/SemivariogramMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "analysis/map/MapFile.h"
#include "analysis/map/MapTestPoints.h"
#include "analysis/testing/EveryVectorUnit.h"
#include "analysis/testing/ReferenceSemivariogramMap.h"
#include "analysis/testing/TestTables.h"

namespace {

LagRule Rule(double interval, double maxDistance) {
  LagRule rule;
  rule.interval = interval;
  rule.halfBand = interval / 2;
  rule.maxDistance = maxDistance;
  rule.classes = static_cast<int32_t>(std::ceil(maxDistance / interval)) + 1;
  return rule;
}

// Every vector unit the processor has, each on 1, 2, 3, 8 and 33 threads.
std::vector<std::pair<VectorUnit, int>> UnitsAndThreads() {
  std::vector<std::pair<VectorUnit, int>> ways;
  for (VectorUnit unit : VectorUnitsOfProcessor()) {
    for (int threads : {1, 2, 3, 8, 33}) ways.emplace_back(unit, threads);
  }
  return ways;
}

std::string MapText(const RunPoints& points, double interval, double maxDistance, int threads = 0) {
  SemivariogramMap map;
  RunControl control;
  control.threads = threads;
  const MapStatus status =
      ComputeSemivariogramMap(points, Rule(interval, maxDistance), map, control);
  if (status != MapStatus::kOk) return "<status " + std::to_string(static_cast<int>(status)) + ">";
  return MapFileText(map);
}

std::string ReferenceText(const RunPoints& points, double interval, double maxDistance) {
  return Capture(
      [&](std::FILE* out) { WriteReferenceSemivariogramMap(points, interval, maxDistance, out); });
}

// Five points on W = 1, C = 1 (3 x 3 cells spanning -1.5 .. 1.5), worked out
// by hand. Separations point i - point j:
//   A-B (-1, 0)   -> row 1, column 0    B-A (1, 0)     -> row 1, column 2
//   A-C (0, -0.5) -> row 2, column 1    C-A (0, 0.5)   -> row 1, column 1 (a lower edge)
//   B-C (1, -0.5) -> row 2, column 2    C-B (-1, 0.5)  -> row 1, column 0
//   A-E (1.5, -1.5) and C-E (1.5, -1) -> row 2, column 2 (the outer edges)
//   E-A (-1.5, 1.5) and E-C (-1.5, 1) -> row 0, column 0
// D is out of reach of every other point, as are B and E of each other.
RunPoints FivePoints() {
  const double nan = std::nan("");
  //                    A  B  C    D  E
  return MakeRunPoints({0, 1, 0, 2, -1.5}, {0, 0, 0.5, 2, 1.5},
                       {{1, 3, 4, 10, 0}, {1, 3, nan, 10, 0}}, {"Z", "Q"});
}

TEST(SemivariogramMapTest, FivePointsByHand) {
  // Z: (r0,c0) E-A 1, E-C 16: 17 / 4. (r1,c0) A-B 4, C-B 1: 5 / 4. (r1,c1)
  // C-A 9: 9 / 2. (r1,c2) B-A 4: 2. (r2,c1) A-C 9: 9 / 2. (r2,c2) A-E 1,
  // B-C 1, C-E 16: 18 / 6. Q lacks C's value: only A-B, B-A, A-E and E-A
  // remain.
  const std::string expected =
      "DX\tDY\tN_Z\tZ\tN_Q\tQ\n"
      "-1\t1\t2\t4.25\t1\t0.5\n"
      "0\t1\t0\tNA\t0\tNA\n"
      "1\t1\t0\tNA\t0\tNA\n"
      "-1\t0\t2\t1.25\t1\t2\n"
      "0\t0\t1\t4.5\t0\tNA\n"
      "1\t0\t1\t2\t1\t2\n"
      "-1\t-1\t0\tNA\t0\tNA\n"
      "0\t-1\t1\t4.5\t0\tNA\n"
      "1\t-1\t3\t3\t1\t0.5\n";
  EXPECT_EQ(expected, MapText(FivePoints(), 1, 1));
  EXPECT_EQ(expected, ReferenceText(FivePoints(), 1, 1));

  SemivariogramMap map;
  ASSERT_EQ(MapStatus::kOk, ComputeSemivariogramMap(FivePoints(), Rule(1, 1), map));
  EXPECT_EQ(3, map.layout().cellsPerAxis());
  EXPECT_EQ(3, map.Pairs(8, 0));
  EXPECT_EQ(18.0, map.Sum(8, 0));
  EXPECT_EQ(1, map.Pairs(8, 1));
  EXPECT_TRUE(std::isnan(map.Semivariance(1, 0)));
}

TEST(SemivariogramMapTest, EveryPairLandsAtItsSeparationAndItsMirror) {
  // 2C / W whole: the map is symmetric about the centre cell; random
  // coordinates put no pair on an edge, and whole-number values make every
  // sum exact whatever the order of its terms.
  RunPoints points = RandomRunPoints(300, false, true, 7);
  for (double& value : points.values[0]) value = std::floor(value);
  SemivariogramMap map;
  ASSERT_EQ(MapStatus::kOk, ComputeSemivariogramMap(points, Rule(40, 200), map));
  const int32_t side = map.layout().cellsPerAxis();
  ASSERT_EQ(11, side);
  int64_t pairs = 0;
  for (int32_t cell = 0; cell < map.cells(); ++cell) {
    const int32_t mirror = map.cells() - 1 - cell;  // row K-1-r, column K-1-c
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(map.Pairs(cell, p), map.Pairs(mirror, p)) << cell << " " << p;
    }
    EXPECT_EQ(map.Sum(cell, 0), map.Sum(mirror, 0)) << cell;
    EXPECT_NEAR(map.Sum(cell, 1), map.Sum(mirror, 1), 1e-9 * map.Sum(cell, 1)) << cell;
    pairs += map.Pairs(cell, 0);
  }
  EXPECT_GT(pairs, 2000);
}

// The pair loop against the plain one, its sums bit for bit and its file
// byte for byte, on scattered points and on a lattice whose separations fall
// on cell edges and whose points coincide, with short half-extents (the
// grid of neighbours does the work) and long ones (every point is
// everyone's candidate), on 1, 2, 3, 8 and 33 threads and every vector
// unit. Cells 4 m wide on the
// lattice take dozens of one point's partners each, so that a sum added in
// any other order than the plain loop's would differ in its last bits.
TEST(SemivariogramMapTest, EqualsThePlainLoopBitForBit) {
  const struct {
    bool lattice;
    int n;
    double interval, maxDistance;
  } cases[] = {
      {false, 700, 20, 60}, {false, 700, 25, 90},   {false, 400, 100, 1400}, {false, 400, 7.5, 0},
      {true, 500, 1, 2},    {true, 500, 0.5, 3.25}, {true, 500, 2, 5},       {true, 300, 1, 30},
      {true, 300, 3, 0},    {true, 600, 4, 8},
  };
  for (const auto& c : cases) {
    for (bool missing : {false, true}) {
      const RunPoints points = RandomRunPoints(c.n, c.lattice, missing, c.n + 1);
      const ReferenceMapSums reference =
          ReferenceSemivariogramMapSums(points, c.interval, c.maxDistance);
      const std::string expected = ReferenceText(points, c.interval, c.maxDistance);
      for (const auto& [unit, threads] : UnitsAndThreads()) {
        const ChosenUnitScope chosen(unit);
        SCOPED_TRACE(testing::Message()
                     << (c.lattice ? "lattice " : "scattered ") << c.n << " points, W "
                     << c.interval << ", C " << c.maxDistance << (missing ? ", missing" : "")
                     << ", threads " << threads << ", " << VectorUnitName(unit));
        SemivariogramMap map;
        RunControl control;
        control.threads = threads;
        ASSERT_EQ(MapStatus::kOk,
                  ComputeSemivariogramMap(points, Rule(c.interval, c.maxDistance), map, control));
        ASSERT_EQ(reference.cellsPerAxis, map.layout().cellsPerAxis());
        int differing = 0;
        for (int32_t cell = 0; cell < map.cells(); ++cell) {
          for (int32_t p = 0; p < map.properties(); ++p) {
            const size_t at = static_cast<size_t>(cell) * map.properties() + p;
            const double sum = map.Sum(cell, p);
            differing += reference.pairs[at] != map.Pairs(cell, p) ||
                         std::memcmp(&reference.sums[at], &sum, sizeof sum) != 0;
          }
        }
        EXPECT_EQ(0, differing);
        EXPECT_EQ(expected, MapFileText(map));
      }
    }
  }
}

// Every property count has the plain loop's sums, bit for bit: one, two,
// three and four properties have loops of their own, more share one.
TEST(SemivariogramMapTest, EqualsThePlainLoopForEveryPropertyCount) {
  for (int properties = 1; properties <= 6; ++properties) {
    for (bool missing : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << properties << " properties" << (missing ? ", missing" : ""));
      const RunPoints pair = RandomRunPoints(400, false, missing, 17 + properties);
      std::vector<std::vector<double>> values;
      std::vector<CString> names;
      for (int p = 0; p < properties; ++p) {
        std::vector<double> column = pair.values[static_cast<size_t>(p % 2)];
        for (double& value : column) value += p;
        values.push_back(std::move(column));
        names.push_back(CString("P") + std::to_string(p).c_str());
      }
      const RunPoints points = MakeRunPoints(pair.x, pair.y, std::move(values), std::move(names));
      const ReferenceMapSums reference = ReferenceSemivariogramMapSums(points, 20, 60);
      SemivariogramMap map;
      ASSERT_EQ(MapStatus::kOk, ComputeSemivariogramMap(points, Rule(20, 60), map));
      int differing = 0;
      for (int32_t cell = 0; cell < map.cells(); ++cell) {
        for (int32_t p = 0; p < properties; ++p) {
          const size_t at = static_cast<size_t>(cell) * properties + p;
          const double sum = map.Sum(cell, p);
          differing += reference.pairs[at] != map.Pairs(cell, p) ||
                       std::memcmp(&reference.sums[at], &sum, sizeof sum) != 0;
        }
      }
      EXPECT_EQ(0, differing);
    }
  }
}

TEST(SemivariogramMapTest, TooManyCellsAreRefused) {
  SemivariogramMap map;
  EXPECT_EQ(MapStatus::kTooLarge, ComputeSemivariogramMap(FivePoints(), Rule(0.001, 5), map));
  EXPECT_EQ(0, map.cells());
}

TEST(SemivariogramMapTest, ReportsProgressAndStopsWhenCancelled) {
  const RunPoints points = RandomRunPoints(3000, false, false, 3);
  double lastShare = -1;
  int reports = 0;
  RunControl control;
  control.progress = [&](const RunProgress& progress) {
    EXPECT_GE(progress.share, lastShare);
    lastShare = progress.share;
    ++reports;
  };
  SemivariogramMap map;
  ASSERT_EQ(MapStatus::kOk, ComputeSemivariogramMap(points, Rule(10, 400), map, control));
  EXPECT_EQ(1.0, lastShare);
  EXPECT_GE(reports, 1);

  std::atomic<bool> cancel{false};
  control.cancel = &cancel;
  control.progress = [&](const RunProgress&) { cancel = true; };
  for (int threads : {1, 2}) {
    cancel = false;
    control.threads = threads;
    EXPECT_EQ(MapStatus::kCancelled, ComputeSemivariogramMap(points, Rule(10, 400), map, control));
    EXPECT_EQ(0, map.cells());
  }
}

}  // namespace
