#include "analysis/kernel/GridScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/kernel/PairClasses.h"

namespace {

// A row's pairs as the plain loop finds them: every later point in reach,
// in ascending index, with its class.
std::vector<std::pair<int32_t, int32_t>> PlainRow(const std::vector<double>& x,
                                                  const std::vector<double>& y, const LagRule& rule,
                                                  int32_t i) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t j = i + 1; j < static_cast<int32_t>(x.size()); ++j) {
    const double dy = y[i] - y[j];
    const double dx = x[i] - x[j];
    const double k = LagClassOf(std::sqrt(dy * dy + dx * dx), rule.interval, rule.halfBand,
                                rule.maxDistance, rule.classes);
    if (k < rule.classes) pairs.emplace_back(j, static_cast<int32_t>(k));
  }
  return pairs;
}

// Copied and compact lists, in crowded cells (where the scanner keeps its
// place in each cell) and in sparse ones (where it looks it up), rows in
// ascending order and then some earlier again: each row's pairs are the
// plain loop's, partner by partner.
TEST(GridScannerTest, RowsHoldThePlainLoopsPairsInOrder) {
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const int32_t n = 2000;
  const int32_t lanes = 4;
  for (double extent : {40.0, 2000.0}) {
    std::vector<double> x(n), y(n), values(static_cast<size_t>(n) * lanes, 1.0);
    for (int32_t i = 0; i < n; ++i) {
      x[i] = extent * uniform(random);
      // Some points on the same spot.
      y[i] = i % 50 == 0 ? y[0] : extent * uniform(random);
      if (i % 50 == 0) x[i] = x[0];
    }
    LagRule rule;
    rule.interval = 2;
    rule.halfBand = 0.75;
    rule.maxDistance = 9;
    rule.classes = static_cast<int32_t>(std::ceil(rule.maxDistance / rule.interval)) + 1;
    for (bool compact : {false, true}) {
      SCOPED_TRACE(testing::Message() << "extent " << extent << ", compact " << compact);
      PairPoints points{n, lanes, x.data(), y.data(), values.data(), nullptr};
      PointGrid grid;
      ASSERT_TRUE(grid.Plan(points, rule.maxDistance, compact));
      grid.Fill(points);
      ASSERT_EQ(!compact, grid.copied());
      GridScanner scanner(grid, rule);
      std::vector<int32_t> rows;
      for (int32_t i = 0; i < n; i += 3) rows.push_back(i);
      for (int32_t i : {1500, 7, 1999, 0}) rows.push_back(i);
      for (int32_t i : rows) {
        const GridScanner::Row row = scanner.Scan(i);
        ASSERT_EQ(grid.PositionOf(i), row.position);
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int32_t t = 0; t < row.count; ++t) {
          found.emplace_back(grid.pointAt()[row.pairs[t].p], row.pairs[t].k);
        }
        ASSERT_EQ(PlainRow(x, y, rule, i), found) << "row " << i;
      }
    }
  }
}

}  // namespace
