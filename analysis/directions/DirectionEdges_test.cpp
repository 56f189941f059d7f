// The edges of direction windows: a pair exactly on an edge is in for every
// azimuth and tolerance. Held against loops of the test's own that decide
// each edge exactly in integers, on points with integer coordinates: a
// 12 x 12 grid and gstat's walker data (Isaaks and Srivastava's Walker
// Lake sample, as the R package gstat ships it, in testdata/walker.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/directions/DirectionalSemivariogram.h"
#include "analysis/kernel/DirectionEntries.h"
#include "analysis/testing/EveryVectorUnit.h"
#include "analysis/testing/TestTables.h"

namespace {

// Whether a pair with the integer separation (dx, dy) lies in a window.
using Window = std::function<bool(int64_t dx, int64_t dy)>;

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// The sign of a + b sqrt(3), exactly.
int SignWithRoot3(int64_t a, int64_t b) {
  if (Sign(a) == 0 || Sign(b) == 0 || Sign(a) == Sign(b)) return Sign(a) != 0 ? Sign(a) : Sign(b);
  return a * a > 3 * b * b ? Sign(a) : Sign(b);
}

// The windows, each |along| >= cos(tau) d squared and solved in integers.
const Window kNorth45 = [](int64_t dx, int64_t dy) { return dy * dy >= dx * dx; };
const Window kEast45 = [](int64_t dx, int64_t dy) { return dx * dx >= dy * dy; };
const Window kNorthEast45 = [](int64_t dx, int64_t dy) { return dx * dy >= 0; };
const Window kSouthEast45 = [](int64_t dx, int64_t dy) { return dx * dy <= 0; };
// Azimuth 30, tolerance 60: (dx + sqrt(3) dy)^2 >= 4 (dx^2 + dy^2) / 4, that
// is dy (dy + sqrt(3) dx) >= 0; the others mirror it.
const Window kAt30By60 = [](int64_t dx, int64_t dy) {
  return Sign(dy) * SignWithRoot3(dy, dx) >= 0;
};
const Window kAt60By60 = [](int64_t dx, int64_t dy) {
  return Sign(dx) * SignWithRoot3(dx, dy) >= 0;
};
const Window kAt120By60 = [](int64_t dx, int64_t dy) {
  return Sign(dx) * SignWithRoot3(dx, -dy) >= 0;
};
const Window kAt150By60 = [](int64_t dx, int64_t dy) {
  return Sign(dy) * SignWithRoot3(dy, -dx) >= 0;
};

struct IntegerPoint {
  int64_t x, y;
  double v;
};

// Per lag class its pairs and the sum of their squared differences, in pair
// order. With interval I and the band width I, class k takes the pairs with
// (k - 1/2) I < d <= (k + 1/2) I and d < the maximum distance, decided on d^2.
struct ExactClasses {
  std::vector<int64_t> counts;
  std::vector<double> sums;
};

ExactClasses ExactLoop(const std::vector<IntegerPoint>& points, int64_t interval,
                       int64_t maxDistance, const Window& window) {
  const int64_t classes = (maxDistance + interval - 1) / interval + 1;
  ExactClasses out{std::vector<int64_t>(classes), std::vector<double>(classes)};
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const int64_t dx = points[j].x - points[i].x;
      const int64_t dy = points[j].y - points[i].y;
      const int64_t squared = dx * dx + dy * dy;
      if (squared >= maxDistance * maxDistance) continue;
      if (squared > 0 && !window(dx, dy)) continue;
      int64_t k = 0;
      while ((2 * k + 1) * (2 * k + 1) * interval * interval < 4 * squared) ++k;
      const double difference = points[i].v - points[j].v;
      out.counts[k] += 1;
      out.sums[k] += difference * difference;
    }
  }
  return out;
}

std::vector<Semivariogram> RunFan(const CDataFile& table, const LagParameters& lags,
                                  const RunDirections& directions, PairPath path, int threads) {
  LagRule rule;
  EXPECT_EQ(CheckLagRule(table, lags, &rule, static_cast<int32_t>(directions.azimuths.size())),
            SemivariogramStatus::kOk);
  std::vector<Semivariogram> results;
  RunControl control;
  control.threads = threads;
  EXPECT_EQ(ComputeDirectionalSemivariograms(ReadRunPoints(table), rule, directions, results,
                                             control, path),
            SemivariogramStatus::kOk);
  return results;
}

int64_t Total(const std::vector<int64_t>& counts) {
  int64_t total = 0;
  for (int64_t count : counts) total += count;
  return total;
}

// Every class of `result` against the exact loop: its pairs and, bit for
// bit, its sum.
void ExpectClasses(const Semivariogram& result, const ExactClasses& exact,
                   const std::string& what) {
  ASSERT_EQ(result.classes(), static_cast<int32_t>(exact.counts.size())) << what;
  for (int32_t k = 0; k < result.classes(); ++k) {
    EXPECT_EQ(result.Count(k), exact.counts[k]) << what << ", class " << k;
    EXPECT_EQ(result.Sum(k, 0), exact.sums[k]) << what << ", class " << k;
  }
}

std::string PointText(const std::vector<IntegerPoint>& points) {
  std::string text = "X Y V\n";
  for (const IntegerPoint& point : points) {
    text += std::to_string(point.x) + " " + std::to_string(point.y) + " " +
            std::to_string(point.v) + "\n";
  }
  return text;
}

// A 12 x 12 grid of step 10 m, interval 10 m up to 120 m: every window with
// an edge through grid pairs, alone and in one fan, on every path.
TEST(DirectionEdgesTest, GridPairsOnTheEdgesAreIn) {
  std::vector<IntegerPoint> points;
  for (int64_t i = 0; i < 12; ++i) {
    for (int64_t j = 0; j < 12; ++j) {
      points.push_back({10 * i, 10 * j, static_cast<double>((7 * i + 3 * j * j) % 11)});
    }
  }
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "grid.txt", PointText(points), {2});
  const LagParameters lags{10, 10, 120};
  const struct Case {
    std::vector<double> azimuths;
    double tolerance;
    std::optional<double> band;
    std::vector<Window> windows;
    std::vector<int64_t> totals;
  } cases[] = {
      // The diagonals are on the edges of azimuths 0 and 90, the axes on
      // those of 45 and 135.
      {{0, 45, 90, 135},
       45,
       {},
       {kNorth45, kNorthEast45, kEast45, kSouthEast45},
       {5500, 5800, 5500, 5800}},
      // The pairs along x are on an edge of 30 and 150, those along y on
      // one of 60 and 120.
      {{30, 60, 120, 150},
       60,
       {},
       {kAt30By60, kAt60By60, kAt120By60, kAt150By60},
       {7109, 7109, 7109, 7109}},
      // Bands about the axes: those on the band's edge are in.
      {{0, 90},
       90,
       0.0,
       {[](int64_t dx, int64_t) { return dx == 0; }, [](int64_t, int64_t dy) { return dy == 0; }},
       {792, 792}},
      {{0, 90},
       90,
       10.0,
       {[](int64_t dx, int64_t) { return dx * dx <= 100; },
        [](int64_t, int64_t dy) { return dy * dy <= 100; }},
       {2376, 2376}},
  };
  for (const Case& c : cases) {
    RunDirections fan;
    fan.tolerance = c.tolerance;
    fan.band = c.band;
    std::vector<ExactClasses> exact;
    for (size_t d = 0; d < c.azimuths.size(); ++d) {
      exact.push_back(ExactLoop(points, 10, 120, c.windows[d]));
      EXPECT_EQ(Total(exact.back().counts), c.totals[d]) << "the test's own window";
    }
    for (VectorUnit unit : VectorUnitsOfProcessor()) {
      const ChosenUnitScope chosen(unit);
      for (PairPath path : {PairPath::kAllPairs, PairPath::kGrid, PairPath::kCompactGrid}) {
        for (int threads : {1, 3}) {
          // The whole fan in one pass, and each direction alone.
          fan.azimuths = c.azimuths;
          const std::vector<Semivariogram> together = RunFan(*table, lags, fan, path, threads);
          ASSERT_EQ(together.size(), c.azimuths.size());
          for (size_t d = 0; d < c.azimuths.size(); ++d) {
            const std::string what = "azimuth " + std::to_string(c.azimuths[d]) + ", tolerance " +
                                     std::to_string(c.tolerance) + ", path " +
                                     std::to_string(int(path)) + ", " + std::to_string(threads) +
                                     " threads, " + VectorUnitName(unit);
            ExpectClasses(together[d], exact[d], what + ", in the fan");
            fan.azimuths = {c.azimuths[d]};
            const std::vector<Semivariogram> alone = RunFan(*table, lags, fan, path, threads);
            ASSERT_EQ(alone.size(), 1u);
            ExpectClasses(alone[0], exact[d], what + ", alone");
          }
        }
      }
    }
  }
}

// gstat's walker data at tolerance 45 with the default lag parameters
// (interval 19 m up to 190 m). gstat's own numbers agree at azimuth 0; at
// 45, 90 and 135 its pi of 3.14159265359 turns its axis by about 1e-13
// radians, so it keeps the pairs on one edge and drops some on the other.
TEST(DirectionEdgesTest, WalkerAtTolerance45) {
  std::vector<IntegerPoint> points;
  {
    CDataFile file;
    ASSERT_GE(file.Load(DALK_TESTDATA_DIR "/walker.txt"), 0);
    for (int row = 0; row < file.GetRows(); ++row) {
      points.push_back({static_cast<int64_t>(file.GetValue(row, 0)),
                        static_cast<int64_t>(file.GetValue(row, 1)), file.GetValue(row, 2)});
      ASSERT_EQ(static_cast<double>(points.back().x), file.GetValue(row, 0));
      ASSERT_EQ(static_cast<double>(points.back().y), file.GetValue(row, 1));
    }
  }
  ASSERT_EQ(points.size(), 470u);
  ScratchDir dir;
  auto table =
      LoadPlanarTable(dir, "walker.txt", ReadTextFile(DALK_TESTDATA_DIR "/walker.txt"), {2});
  const LagParameters lags{19, 19, 190};
  RunDirections fan;
  fan.azimuths = {0, 45, 90, 135};
  fan.tolerance = 45;
  const Window windows[] = {kNorth45, kNorthEast45, kEast45, kSouthEast45};
  for (VectorUnit unit : VectorUnitsOfProcessor()) {
    const ChosenUnitScope chosen(unit);
    const std::vector<Semivariogram> fanned = RunFan(*table, lags, fan, PairPath::kChosen, 0);
    ASSERT_EQ(fanned.size(), 4u);
    for (size_t d = 0; d < 4; ++d) {
      ExpectClasses(fanned[d], ExactLoop(points, 19, 190, windows[d]),
                    "azimuth " + std::to_string(fan.azimuths[d]) + ", " + VectorUnitName(unit));
    }
  }
  const std::vector<Semivariogram> results = RunFan(*table, lags, fan, PairPath::kChosen, 0);
  // gstat's variogram(V ~ 1, walker, alpha = 0, tol.hor = 45) with the
  // boundaries (k + 1/2) 19 and just under 190.
  const int64_t gstatPairs[] = {180, 2477, 3677, 5063, 6150, 6206, 5987, 5723, 5065, 4461, 2112};
  const double gstatGamma[] = {34843.501416666673, 64853.656051675287, 83164.034927930494,
                               91812.777415564007, 95953.63825772384,  94851.680530938,
                               97100.797871221119, 98482.898389830443, 98616.08938993077,
                               94731.383255996407, 87910.981072443203};
  for (int32_t k = 0; k < 11; ++k) {
    EXPECT_EQ(results[0].Count(k), gstatPairs[k]) << "class " << k;
    const double gamma = results[0].Sum(k, 0) / (2.0 * static_cast<double>(results[0].Count(k)));
    EXPECT_NEAR(gamma, gstatGamma[k], 1e-9 * gstatGamma[k]) << "class " << k;
  }
}

// The sum a + b of two doubles is exact.
bool ExactSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart) == 0;
}

// Windows of random azimuths whose edge runs along an axis or a diagonal,
// so that pairs exactly on it exist: those pairs are in, and pairs turned
// 1e-9 radians off the edge are in inside and out outside, at every length.
TEST(DirectionEdgesTest, EdgesOfRandomWindows) {
  std::mt19937_64 random(36);
  std::uniform_real_distribution<double> angle(0, 180);
  std::uniform_real_distribution<double> logLength(-3, 6);
  const double edges[] = {0, 45, 90, 135, 180};
  int windows = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const double azimuth = angle(random);
    const double edge = edges[trial % 5];
    const double tolerance = std::fabs(edge - azimuth);
    if (!(tolerance >= 1 && tolerance <= 89) || !ExactSum(edge, -azimuth)) continue;
    ++windows;
    RunDirections run;
    run.azimuths = {azimuth};
    run.tolerance = tolerance;
    const PairDirection direction = PairDirectionsOf(run).front();
    const double length = std::pow(10, logLength(random));
    // The pair along the edge, exactly: its azimuth is the edge's.
    const double dx = edge == 0 || edge == 180 ? 0 : length;
    const double dy = edge == 90 ? 0 : (edge == 135 ? -length : length);
    for (double sign : {1.0, -1.0}) {
      const double x = sign * dx, y = sign * dy;
      EXPECT_TRUE(InDirection(x, y, std::sqrt(y * y + x * x), direction))
          << "azimuth " << azimuth << ", tolerance " << tolerance << ", (" << x << ", " << y << ")";
    }
    // Turned away from the axis, and towards it.
    const double away = edge > azimuth ? 1 : -1;
    for (double turn : {1e-9, -1e-9}) {
      const double radians = edge * (std::numbers::pi / 180) + away * turn;
      const double x = length * std::sin(radians), y = length * std::cos(radians);
      EXPECT_EQ(InDirection(x, y, std::sqrt(y * y + x * x), direction), turn < 0)
          << "azimuth " << azimuth << ", tolerance " << tolerance << ", turned " << turn;
    }
  }
  EXPECT_GT(windows, 5000);
}

// Separations so short that their squares lose digits (5e-160 m: squares
// near 1e-319, with 11 bits left) are decided as if they were long.
TEST(DirectionEdgesTest, TinySeparationsKeepTheirEdges) {
  ScratchDir dir;
  auto table = LoadPlanarTable(dir, "tiny.txt",
                               "X Y V\n0 0 1\n5e-160 5e-160 2\n-1.3e-160 1.3e-160 4\n", {2});
  RunDirections fan;
  fan.azimuths = {0, 45, 90, 135};
  fan.tolerance = 45;
  for (VectorUnit unit : VectorUnitsOfProcessor()) {
    const ChosenUnitScope chosen(unit);
    for (PairPath path : {PairPath::kAllPairs, PairPath::kGrid}) {
      const std::vector<Semivariogram> results = RunFan(*table, {10, 10, 100}, fan, path, 1);
      ASSERT_EQ(results.size(), 4u);
      // The separations (5, 5) and (-1.3, 1.3) x 1e-160 m are diagonals, on
      // the edges of azimuths 0 and 90; (-6.3, -3.7) x 1e-160 m is not.
      const int64_t expected[] = {2, 2, 3, 1};
      for (size_t d = 0; d < 4; ++d) {
        EXPECT_EQ(results[d].Count(0), expected[d]) << "azimuth " << fan.azimuths[d] << ", path "
                                                    << int(path) << ", " << VectorUnitName(unit);
      }
    }
  }
}

}  // namespace
