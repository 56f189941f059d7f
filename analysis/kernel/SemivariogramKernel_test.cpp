// The fast kernel against the plain loop: the result files must be identical
// byte for byte, whatever the sizes, band widths and column layout, on every
// path of the kernel, any number of threads and every vector unit.
#include "analysis/kernel/SemivariogramKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/result/ResultFile.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/testing/EveryVectorUnit.h"
#include "analysis/testing/ReferenceText.h"
#include "analysis/testing/TestTables.h"

namespace {

struct Layout {
  int cols;
  int xCol;
  int yCol;
  std::vector<int> chosen;
};

// A point file of n rows. Grid coordinates (whole metres on a small grid)
// put many pairs exactly on lags, midway between them or on top of each
// other; otherwise coordinates and values carry all 17 digits. Values spread
// over `valueScale`: at 1e9 the sums reach 1e22 and are written with every
// integer digit, so a sum added in another order shows in the file. Every
// fifth point repeats an earlier one. A share `missing` of the cells, the
// coordinates included, holds no number: a marker, an empty field before the
// line end, or no field at all where the row stops short or is blank.
std::string RandomPointFile(int n, const Layout& layout, bool grid, double valueScale,
                            unsigned seed, double missing = 0) {
  static const char* const kMarkers[] = {"NA", "nan", "-", "?", "n/a", ".", "inf", "x1"};
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::ostringstream out;
  for (int col = 0; col < layout.cols; ++col) out << "C" << col << " ";
  out << "\n";
  std::vector<std::string> rows;
  for (int i = 0; i < n; ++i) {
    if (i % 5 == 4) {
      rows.push_back(rows[random() % rows.size()]);
      continue;
    }
    std::ostringstream row;
    row.precision(17);
    for (int col = 0; col < layout.cols; ++col) {
      if (uniform(random) < missing) {
        const int kind = static_cast<int>(random() % 10);
        if (kind == 0 && col + 1 == layout.cols) {  // a separator before the line end
          row << ",";
          break;
        }
        if (kind == 1) break;  // the row stops short
        row << kMarkers[random() % std::size(kMarkers)] << (col + 1 < layout.cols ? "," : "");
        continue;
      }
      double value;
      if (col == layout.xCol || col == layout.yCol) {
        value = grid ? static_cast<double>(random() % 40) : 1000.0 * uniform(random);
      } else {
        value = grid ? static_cast<double>(random() % 7) : valueScale * (uniform(random) - 0.2);
      }
      row << value << (col + 1 < layout.cols ? "," : "");
    }
    rows.push_back(row.str());
  }
  for (const std::string& row : rows) out << row << "\n";
  return out.str();
}

// A way to run the kernel: how it finds the pairs, on how many threads.
struct Way {
  PairPath path;
  int threads;
};
const Way kWays[] = {
    {PairPath::kAllPairs, 1}, {PairPath::kAllPairs, 2},    {PairPath::kAllPairs, 3},
    {PairPath::kAllPairs, 8}, {PairPath::kAllPairs, 33},   {PairPath::kGrid, 1},
    {PairPath::kGrid, 2},     {PairPath::kGrid, 3},        {PairPath::kGrid, 8},
    {PairPath::kGrid, 33},    {PairPath::kCompactGrid, 1}, {PairPath::kCompactGrid, 3}};

std::ostream& operator<<(std::ostream& out, const Way& way) {
  return out << (way.path == PairPath::kGrid          ? "grid"
                 : way.path == PairPath::kCompactGrid ? "compact grid"
                                                      : "all pairs")
             << ", " << way.threads << " threads";
}

std::string FastText(const CDataFile& table, float interval, float bandWidth, float maxDistance,
                     Way way = {PairPath::kChosen, 0}) {
  Semivariogram result;
  RunControl control;
  control.threads = way.threads;
  const SemivariogramStatus status =
      ComputeSemivariogram(table, {interval, bandWidth, maxDistance}, result, control, way.path);
  if (status != SemivariogramStatus::kOk) return "status " + std::to_string(int(status));
  return Capture([&](std::FILE* out) { WriteResultFile(out, result); });
}

// The first line where the two texts differ, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "no difference";
    if (lineA != lineB || moreA != moreB) {
      return "line " + std::to_string(line) + "\nexpected: " + lineA + "\nactual:   " + lineB;
    }
  }
}

TEST(SemivariogramKernelTest, MatchesReferenceLoopByteForByte) {
  const Layout threeProps{5, 0, 1, {2, 3, 4}};
  // Coordinates in columns 3 and 1; column 1 is also chosen as a property.
  const Layout mixed{6, 3, 1, {0, 1, 5}};
  // Seven properties need two groups of four accumulators.
  const Layout seven{9, 0, 1, {2, 3, 4, 5, 6, 7, 8}};
  struct Case {
    int n;
    const Layout* layout;
    bool grid;
    double valueScale;
    float interval;
    float bandWidth;
    float maxDistance;
    double missing = 0;  // the share of cells that hold no number
  } cases[] = {
      {2, &threeProps, false, 50, 100, 100, 1000},
      {3, &mixed, true, 50, 5, 5, 30},
      {37, &threeProps, true, 50, 5, 5, 50},
      {37, &threeProps, true, 50, 5, 2.5f, 50},
      {37, &threeProps, true, 50, 5, 10, 50},
      {37, &threeProps, true, 50, 5, 12.5f, 47},
      {37, &threeProps, true, 50, 5, 0, 50},
      {400, &mixed, true, 50, 4, 4, 40},
      {400, &mixed, false, 1e9, 71, 71, 710},
      {400, &mixed, false, 1e9, 71, 30, 500},
      {400, &seven, false, 1e9, 50, 120, 800},
      {400, &seven, true, 50, 3, 3, 56},
      {400, &threeProps, false, 50, 0.7f, 0.7f, 60},
      // Enough pairs for the kernel's helper threads.
      {1600, &threeProps, false, 1e9, 71, 71, 710},
      {1600, &seven, true, 50, 5, 5, 40},
      // A maximum distance short beside the extent, with band widths below,
      // equal to and above the interval: the grid's ground.
      {1600, &threeProps, false, 1e9, 7, 7, 60},
      {1600, &mixed, false, 50, 7, 3, 49},
      {1600, &seven, false, 1e9, 7, 20, 70},
      {1600, &threeProps, true, 50, 1, 1, 3},
      {6000, &threeProps, false, 1e9, 5, 5, 45},
      // Cells without a number, coordinates included.
      {37, &threeProps, true, 50, 5, 5, 50, 0.1},
      {400, &mixed, true, 50, 4, 4, 40, 0.05},
      {400, &mixed, false, 1e9, 71, 30, 500, 0.2},
      {400, &seven, false, 1e9, 50, 120, 800, 0.1},
      {400, &seven, true, 50, 3, 3, 56, 0.5},
      {1600, &threeProps, false, 1e9, 71, 71, 710, 0.1},
      {1600, &seven, true, 50, 5, 5, 40, 0.02},
      {1600, &mixed, false, 1e9, 7, 7, 60, 0.1},
      {1600, &seven, false, 1e9, 7, 20, 70, 0.3},
      {6000, &threeProps, false, 1e9, 5, 5, 45, 0.05},
  };
  ScratchDir dir;
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "n " << c.n << " grid " << c.grid << " scale " << c.valueScale << " interval "
                 << c.interval << " band " << c.bandWidth << " max " << c.maxDistance
                 << " properties " << c.layout->chosen.size() << " missing " << c.missing);
    std::initializer_list<int> none{};
    auto table = LoadPlanarTable(
        dir, "random.txt", RandomPointFile(c.n, *c.layout, c.grid, c.valueScale, seed++, c.missing),
        none, c.layout->xCol, c.layout->yCol);
    for (int col : c.layout->chosen) table->SetSelect(static_cast<int>(col), 1);
    EXPECT_EQ(table->HasMissing(), c.missing > 0);
    const std::string expected = ReferenceText(*table, {c.interval, c.bandWidth, c.maxDistance});
    for (VectorUnit unit : VectorUnitsOfProcessor()) {
      const ChosenUnitScope chosen(unit);
      for (const Way& way : kWays) {
        const std::string actual = FastText(*table, c.interval, c.bandWidth, c.maxDistance, way);
        EXPECT_TRUE(expected == actual)
            << way << ", " << VectorUnitName(unit) << ": " << FirstDifference(expected, actual);
      }
    }
  }
}

TEST(SemivariogramKernelTest, GeographicCoordinatesMatchReference) {
  ScratchDir dir;
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::ostringstream content;
  content.precision(17);
  content << "Lon Lat Zn Pb\n";
  for (int i = 0; i < 300; ++i) {
    content << 11.0 + 0.05 * uniform(random) << " " << 47.0 + 0.04 * uniform(random) << " "
            << 100 * uniform(random) << " " << 3 * uniform(random) << "\n";
  }
  auto table = LoadPlanarTable(dir, "geo.txt", content.str(), {2, 3});
  table->SetCoordType(1);
  const std::string expected = ReferenceText(*table, {300, 300, 3000});
  const std::string expectedShort = ReferenceText(*table, {30, 30, 300});
  for (const Way& way : kWays) {
    const std::string actual = FastText(*table, 300, 300, 3000, way);
    EXPECT_TRUE(expected == actual) << way << ": " << FirstDifference(expected, actual);
    const std::string actualShort = FastText(*table, 30, 30, 300, way);
    EXPECT_TRUE(expectedShort == actualShort)
        << way << ": " << FirstDifference(expectedShort, actualShort);
  }

  // With missing cells, the first row's latitude among them: the corner is
  // the minima of the numbers.
  std::ostringstream gapsContent;
  gapsContent.precision(17);
  gapsContent << "Lon Lat Zn Pb\n";
  for (int i = 0; i < 300; ++i) {
    const double cells[] = {11.0 + 0.05 * uniform(random), 47.0 + 0.04 * uniform(random),
                            100 * uniform(random), 3 * uniform(random)};
    for (int c = 0; c < 4; ++c) {
      if ((i == 0 && c == 1) || uniform(random) < 0.1) {
        gapsContent << "NA ";
      } else {
        gapsContent << cells[c] << " ";
      }
    }
    gapsContent << "\n";
  }
  auto gaps = LoadPlanarTable(dir, "geogaps.txt", gapsContent.str(), {2, 3});
  gaps->SetCoordType(1);
  ASSERT_TRUE(gaps->IsMissing(0, 1));
  const std::string expectedGaps = ReferenceText(*gaps, {300, 300, 3000});
  for (const Way& way : kWays) {
    const std::string actualGaps = FastText(*gaps, 300, 300, 3000, way);
    EXPECT_TRUE(expectedGaps == actualGaps)
        << way << ": " << FirstDifference(expectedGaps, actualGaps);
  }
}

// Point files on which the grid's cell order meets the rows' order: rows
// swept across the extent, so that the points come in cell order and
// successive rows share a cell; and tight clusters, so that a cell holds
// hundreds of points and blocks of rows end in the middle of a cell.
std::string SweptPointFile(int n, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<std::array<double, 5>> rows;
  for (int i = 0; i < n; ++i) {
    rows.push_back({300 * uniform(random), 200 * uniform(random), 50 * uniform(random),
                    1e9 * uniform(random), static_cast<double>(random() % 7)});
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::floor(a[1] / 10) != std::floor(b[1] / 10) ? a[1] < b[1] : a[0] < b[0];
  });
  std::ostringstream out;
  out.precision(17);
  out << "X Y A B C\n";
  for (const auto& row : rows)
    out << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << " " << row[4] << "\n";
  return out.str();
}

std::string ClusteredPointFile(int n, unsigned seed, bool byCluster) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double centres[][2] = {{0, 0}, {500, 0}, {0, 400}, {37, 12}};
  std::ostringstream out;
  out.precision(17);
  out << "X Y A B C\n";
  for (int i = 0; i < n; ++i) {
    const int c = byCluster ? i * 4 / n : static_cast<int>(random() % 4);
    out << centres[c][0] + 6 * uniform(random) << " " << centres[c][1] + 6 * uniform(random) << " "
        << 50 * uniform(random) << " " << 1e9 * uniform(random) << " "
        << (random() % 5 == 0 ? "NA" : std::to_string(random() % 7)) << "\n";
  }
  return out.str();
}

TEST(SemivariogramKernelTest, GridMatchesReferenceWithRowsInCellOrderAndCrowdedCells) {
  struct Case {
    const char* name;
    std::string content;
    float interval;
    float maxDistance;
  } cases[] = {
      {"swept", SweptPointFile(3000, 21), 2, 12},
      {"swept, wide cells", SweptPointFile(3000, 22), 5, 45},
      {"clusters in turn", ClusteredPointFile(3000, 23, false), 1, 9},
      {"clusters one after the other", ClusteredPointFile(3000, 24, true), 1, 9},
      {"clusters, every pair in reach of its cluster", ClusteredPointFile(2000, 25, true), 3, 45},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = LoadPlanarTable(dir, "cells.txt", c.content, {2, 3, 4});
    const std::string expected = ReferenceText(*table, {c.interval, c.interval, c.maxDistance});
    for (const Way& way : kWays) {
      const std::string actual = FastText(*table, c.interval, c.interval, c.maxDistance, way);
      EXPECT_TRUE(expected == actual) << way << ": " << FirstDifference(expected, actual);
    }
  }
}

// The kernel's own face: points it may rearrange and points it must leave
// as they are give the same sums, and the latter stay untouched.
TEST(SemivariogramKernelTest, GridLeavesPointsItMayNotRearrange) {
  const int32_t n = 2500;
  const int32_t lanes = 4;
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> x(n), y(n), values(static_cast<size_t>(n) * lanes, 0.0);
  std::vector<uint8_t> present(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = 400 * uniform(random);
    y[i] = 250 * uniform(random);
    for (int32_t p = 0; p < 3; ++p) {
      const bool missing = random() % 9 == 0;
      values[i * lanes + p] = missing ? std::nan("") : 1e6 * uniform(random);
      if (!missing) present[i] |= PresenceBit(p);
    }
  }
  const LagRule rule{3, 1.5, 30, 11};
  const int32_t slots = rule.classes + NoClassSlots(rule.classes);
  struct Sums {
    std::vector<int64_t> counts;
    std::vector<double> sums;
    std::vector<int64_t> valuePairs;
  };
  const auto run = [&](PairPoints points, PairPath path, int threads) {
    Sums sums{std::vector<int64_t>(slots), std::vector<double>(slots * lanes),
              std::vector<int64_t>(slots * lanes)};
    RunControl control;
    control.threads = threads;
    EXPECT_TRUE(AccumulatePairs(points, rule,
                                {sums.counts.data(), sums.sums.data(), sums.valuePairs.data()},
                                control, path));
    return sums;
  };
  PairPoints points{n, lanes, x.data(), y.data(), values.data(), present.data()};
  const Sums expected = run(points, PairPath::kAllPairs, 1);
  for (int threads : {1, 2, 8}) {
    for (const auto& [path, rearrangeable] : {std::pair{PairPath::kGrid, false},
                                              {PairPath::kGrid, true},
                                              {PairPath::kCompactGrid, false},
                                              {PairPath::kCompactGrid, true}}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, path " << int(path)
                                      << ", rearrangeable " << rearrangeable);
      std::vector<double> xCopy = x, yCopy = y, valuesCopy = values;
      std::vector<uint8_t> presentCopy = present;
      points = {n, lanes, xCopy.data(), yCopy.data(), valuesCopy.data(), presentCopy.data()};
      points.rearrangeable = rearrangeable;
      const Sums actual = run(points, path, threads);
      for (int32_t k = 0; k < rule.classes; ++k) {
        EXPECT_EQ(expected.counts[k], actual.counts[k]) << k;
        for (int32_t l = 0; l < lanes; ++l) {
          EXPECT_EQ(0, std::memcmp(&expected.sums[k * lanes + l], &actual.sums[k * lanes + l],
                                   sizeof(double)))
              << k << " " << l;
          EXPECT_EQ(expected.valuePairs[k * lanes + l], actual.valuePairs[k * lanes + l]);
        }
      }
      if (!rearrangeable) {
        EXPECT_TRUE(xCopy == x && yCopy == y && presentCopy == present);
        EXPECT_EQ(0, std::memcmp(valuesCopy.data(), values.data(), values.size() * sizeof(double)));
      }
    }
  }
}

// With fewer properties than a group's lanes and no value missing, the grid
// reads the values without the lanes no point uses: the sums, of those
// lanes too, stay the all-pairs loop's bit for bit, on one owner and on
// several, from the caller's arrays and from the grid's copy.
TEST(SemivariogramKernelTest, GridWithoutUnusedLanesKeepsTheSums) {
  const int32_t n = 2500;
  const int32_t lanes = 4;
  struct Case {
    const char* name;
    int32_t properties;
    double zeroLane;  // the last property's value in every point; NaN: random
  } cases[] = {
      {"one property", 1, std::nan("")},
      {"two properties", 2, std::nan("")},
      {"three properties", 3, std::nan("")},
      {"three properties, the last 0 everywhere", 3, 0.0},
      {"two properties, the last -0 everywhere", 2, -0.0},
  };
  const LagRule rule{3, 1.5, 30, 11};
  const int32_t slots = rule.classes + NoClassSlots(rule.classes);
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x(n), y(n), values(static_cast<size_t>(n) * lanes, 0.0);
    for (int32_t i = 0; i < n; ++i) {
      x[i] = 400 * uniform(random);
      y[i] = 250 * uniform(random);
      for (int32_t p = 0; p < c.properties; ++p) {
        const bool last = p + 1 == c.properties;
        values[i * lanes + p] =
            last && !std::isnan(c.zeroLane) ? c.zeroLane : 1e9 * (uniform(random) - 0.2);
      }
    }
    const auto run = [&](PairPath path, int threads, bool rearrangeable) {
      std::vector<double> xCopy = x, yCopy = y, valuesCopy = values;
      PairPoints points{n, lanes, xCopy.data(), yCopy.data(), valuesCopy.data(), nullptr};
      points.rearrangeable = rearrangeable;
      std::pair<std::vector<int64_t>, std::vector<double>> sums{std::vector<int64_t>(slots),
                                                                std::vector<double>(slots * lanes)};
      RunControl control;
      control.threads = threads;
      EXPECT_TRUE(AccumulatePairs(points, rule, {sums.first.data(), sums.second.data(), nullptr},
                                  control, path));
      return sums;
    };
    const auto expected = run(PairPath::kAllPairs, 1, false);
    for (const PairPath path : {PairPath::kGrid, PairPath::kCompactGrid}) {
      for (int threads : {1, 2, 8}) {
        for (bool rearrangeable : {false, true}) {
          SCOPED_TRACE(testing::Message() << "path " << int(path) << ", " << threads
                                          << " threads, rearrangeable " << rearrangeable);
          // The classes' sums; the slots of pairs without class are the
          // all-pairs loop's alone.
          const auto actual = run(path, threads, rearrangeable);
          EXPECT_TRUE(std::equal(expected.first.begin(), expected.first.begin() + rule.classes,
                                 actual.first.begin()));
          EXPECT_EQ(0, std::memcmp(expected.second.data(), actual.second.data(),
                                   rule.classes * lanes * sizeof(double)));
        }
      }
    }
  }
}

}  // namespace
