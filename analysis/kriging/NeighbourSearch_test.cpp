#include "analysis/kriging/NeighbourSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The k nearest other points by sorting all of them: distance, then index.
std::vector<int32_t> BruteNearest(const std::vector<double>& x, const std::vector<double>& y,
                                  int32_t point, int k) {
  std::vector<std::pair<double, int32_t>> all;
  for (int32_t j = 0; j < static_cast<int32_t>(x.size()); ++j) {
    if (j == point) continue;
    const double dx = x[j] - x[point], dy = y[j] - y[point];
    all.emplace_back(dx * dx + dy * dy, j);
  }
  std::sort(all.begin(), all.end());
  std::vector<int32_t> nearest;
  for (int i = 0; i < std::min<int>(k, static_cast<int>(all.size())); ++i)
    nearest.push_back(all[i].second);
  return nearest;
}

void ExpectBruteForce(const char* name, const std::vector<double>& x,
                      const std::vector<double>& y) {
  const NeighbourSearch search(x, y);
  std::vector<int32_t> nearest;
  NeighbourSearch::Candidates candidates;
  for (int k : {1, 5, 32, static_cast<int>(x.size()) + 3}) {
    for (int32_t i = 0; i < static_cast<int32_t>(x.size()); ++i) {
      search.Nearest(i, k, nearest, candidates);
      ASSERT_EQ(nearest, BruteNearest(x, y, i, k)) << name << ", point " << i << ", k " << k;
    }
  }
}

TEST(NeighbourSearchTest, NearestAsBySortingEveryDistance) {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> x, y;
  // Random points, a dense cluster with one far point, a lattice full of
  // equal distances, and points on a line.
  for (int i = 0; i < 400; ++i) {
    x.push_back(1000 * unit(random));
    y.push_back(800 * unit(random));
  }
  ExpectBruteForce("random", x, y);
  for (int i = 0; i < 100; ++i) {
    x[i] = unit(random);
    y[i] = unit(random);
  }
  x.resize(101);
  y.resize(101);
  x[100] = 1e6;
  y[100] = -3e5;
  ExpectBruteForce("cluster", x, y);
  x.clear();
  y.clear();
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 12; ++j) {
      x.push_back(10.0 * i);
      y.push_back(10.0 * j);
    }
  }
  ExpectBruteForce("lattice", x, y);
  for (double& v : y) v = 7;
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i * 37 % 101);
  ExpectBruteForce("line", x, y);
}

TEST(NeighbourSearchTest, OnePointHasNoNeighbour) {
  const NeighbourSearch search({5}, {5});
  std::vector<int32_t> nearest{9};
  NeighbourSearch::Candidates candidates;
  search.Nearest(0, 4, nearest, candidates);
  EXPECT_TRUE(nearest.empty());
}

}  // namespace
