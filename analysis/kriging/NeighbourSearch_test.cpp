/*
 * Checks the grid search against plain sorting of every distance, on point sets chosen to strain
 * the grid. The brute-force helpers compute squared distances as the search does and sort the same
 * pairs of distance and index, so results are compared as exact index lists, ties included. One
 * result vector and one working space are reused from call to call, so leftovers of an earlier
 * search would show up as a mismatch.
 */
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
  // Pairs compare by distance first and index second, which is the search's rule for ties.
  std::vector<std::pair<double, int32_t>> all;
  for (int32_t j = 0; j < static_cast<int32_t>(x.size()); ++j) {
    if (j == point) continue;
    const double dx = x[j] - x[point], dy = y[j] - y[point];
    all.emplace_back(dx * dx + dy * dy, j);
  }
  std::sort(all.begin(), all.end());
  std::vector<int32_t> nearest;
  // Stops at the number of other points when k is larger.
  for (int i = 0; i < std::min<int>(k, static_cast<int>(all.size())); ++i)
    nearest.push_back(all[i].second);
  return nearest;
}

void ExpectBruteForce(const char* name, const std::vector<double>& x,
                      const std::vector<double>& y) {
  const NeighbourSearch search(x, y);
  std::vector<int32_t> nearest;
  NeighbourSearch::Candidates candidates;
  // The last k is more than there are points, so the search must run out of rings and return all
  // the others.
  for (int k : {1, 5, 32, static_cast<int>(x.size()) + 3}) {
    for (int32_t i = 0; i < static_cast<int32_t>(x.size()); ++i) {
      search.Nearest(i, k, nearest, candidates);
      // A failed ASSERT leaves only this helper; the calling test goes on with its next point set.
      ASSERT_EQ(nearest, BruteNearest(x, y, i, k)) << name << ", point " << i << ", k " << k;
    }
  }
}

TEST(NeighbourSearchTest, NearestAsBySortingEveryDistance) {
  // A fixed seed, so that a failure can be repeated.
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
  // The far point stretches the extent to about 1e6 by 3e5 and the cells to about 77000, so the
  // whole cluster shares one cell. The far point itself has to cross some dozen rings, mostly
  // empty, to find a neighbour.
  x[100] = 1e6;
  y[100] = -3e5;
  ExpectBruteForce("cluster", x, y);
  x.clear();
  y.clear();
  // An inner lattice point has four neighbours at d^2 = 100 and four at 200, so k = 1 and k = 5
  // both cut through a group of equals and the index decides.
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 12; ++j) {
      x.push_back(10.0 * i);
      y.push_back(10.0 * j);
    }
  }
  ExpectBruteForce("lattice", x, y);
  for (double& v : y) v = 7;
  // The 180 points take only 101 places, since i and i + 101 give the same x. 79 places thus hold
  // two points, which must find each other at distance 0. The extent has no height, so the cell
  // size comes from its length.
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i * 37 % 101);
  ExpectBruteForce("line", x, y);
}

TEST(NeighbourSearchTest, OnePointHasNoNeighbour) {
  const NeighbourSearch search({5}, {5});
  // Starts with a stale entry, which the search must clear although it finds nothing.
  std::vector<int32_t> nearest{9};
  NeighbourSearch::Candidates candidates;
  search.Nearest(0, 4, nearest, candidates);
  EXPECT_TRUE(nearest.empty());
}

}  // namespace

namespace {

using Entry = std::pair<double, int32_t>;

// Every point with d^2 <= radius2 from (x, y), nearest first, then by index.
std::vector<Entry> BruteWithin(const std::vector<double>& x, const std::vector<double>& y,
                               double px, double py, double radius2) {
  std::vector<Entry> all;
  for (int32_t j = 0; j < static_cast<int32_t>(x.size()); ++j) {
    const double dx = x[j] - px, dy = y[j] - py;
    // Inclusive like the search, so points exactly at the radius count.
    if (dx * dx + dy * dy <= radius2) all.emplace_back(dx * dx + dy * dy, j);
  }
  std::sort(all.begin(), all.end());
  return all;
}

// A lattice of step 10, so that many points lie exactly at the radius (10,
// 20, sqrt(200)) and at equal distances; places on lattice points, between
// them and outside the points' extent.
TEST(NeighbourSearchTest, NearestWithinARadiusAsBySortingEveryDistance) {
  std::vector<double> x, y;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 15; ++j) {
      x.push_back(10.0 * i);
      y.push_back(10.0 * j);
    }
  }
  const NeighbourSearch search(x, y);
  std::vector<int32_t> nearest;
  NeighbourSearch::Candidates candidates;
  // From (500, -100) and (-30, 70) the three smaller radii reach no point, so both the list and
  // the count must be empty; 1e9 reaches all 300.
  for (const auto& [px, py] : std::vector<std::pair<double, double>>{
           {50, 50}, {55, 45}, {0, 0}, {-30, 70}, {500, -100}, {190, 140}}) {
    for (double radius : {10.0, std::sqrt(200.0), 20.0, 1e9}) {
      const std::vector<Entry> within = BruteWithin(x, y, px, py, radius * radius);
      // Around (50, 50) a radius of 20 holds 13 points: itself and four each at d^2 = 100, 200 and
      // 400. Count 4 cuts through the first group, 13 takes exactly all and 30 asks for more than
      // there are.
      for (int count : {1, 4, 13, 30, 1000}) {
        // Both sides get the same product radius * radius, so the rounding of sqrt(200) cannot
        // make them disagree about points at the edge.
        search.NearestTo(px, py, count, radius * radius, nearest, candidates);
        std::vector<int32_t> expected;
        for (size_t k = 0; k < within.size() && k < static_cast<size_t>(count); ++k)
          expected.push_back(within[k].second);
        EXPECT_EQ(nearest, expected) << px << "," << py << " r " << radius << " n " << count;
      }
      EXPECT_EQ(search.CountWithin(px, py, radius * radius), static_cast<int64_t>(within.size()));
    }
  }
}

TEST(NeighbourSearchTest, QuadrantsTakeEveryPointOnceAndKeepTheirNearest) {
  // The four quarter turns of a point fall in four quadrants; the axes too.
  const double turns[][2] = {{3, 1}, {1, -3}, {-3, -1}, {-1, 3}};
  const double axes[][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  // Sorted before comparing, as only the spread over four quadrants matters here: (3, 1), (1, -3),
  // (-3, -1) and (-1, 3) give 3, 2, 0 and 1.
  for (const auto* set : {turns, axes}) {
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) seen.push_back(NeighbourSearch::Quadrant(set[k][0], set[k][1]));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  }
  // Each half axis belongs to the quadrant clockwise of it.
  EXPECT_EQ(NeighbourSearch::Quadrant(0, 1), NeighbourSearch::Quadrant(1, 1));
  EXPECT_EQ(NeighbourSearch::Quadrant(1, 0), NeighbourSearch::Quadrant(1, -1));
  EXPECT_EQ(NeighbourSearch::Quadrant(0, -1), NeighbourSearch::Quadrant(-1, -1));
  EXPECT_EQ(NeighbourSearch::Quadrant(-1, 0), NeighbourSearch::Quadrant(-1, 1));

  std::mt19937 random(8);
  // Coordinates are multiples of 5 from -100 to 100, which makes equal distances and points on the
  // axes of a searched place common.
  std::uniform_int_distribution<int> cell(-20, 20);
  std::vector<double> x, y;
  for (int i = 0; i < 600; ++i) {
    x.push_back(5.0 * cell(random));
    y.push_back(5.0 * cell(random));
  }
  const NeighbourSearch search(x, y);
  std::vector<int32_t> nearest;
  NeighbourSearch::Candidates candidates;
  // From (0, 0) points can lie on both axes, from (2.5, -5) only on the horizontal one. Around
  // (90, 0) the radius of 40 reaches past the points' right edge.
  for (const auto& [px, py] : std::vector<std::pair<double, double>>{{0, 0}, {2.5, -5}, {90, 0}}) {
    for (int perQuadrant : {1, 3, 8}) {
      const double radius2 = 40.0 * 40.0;
      const int64_t within =
          search.NearestPerQuadrant(px, py, perQuadrant, radius2, nearest, candidates);
      const std::vector<Entry> all = BruteWithin(x, y, px, py, radius2);
      // The count covers the whole circle, whatever perQuadrant is.
      EXPECT_EQ(within, static_cast<int64_t>(all.size()));
      std::vector<Entry> expected;
      int taken[4] = {0, 0, 0, 0};
      for (const Entry& e : all) {
        const int q = NeighbourSearch::Quadrant(x[e.second] - px, y[e.second] - py);
        // Takes points nearest first until their quadrant is full; picking from a sorted list
        // leaves `expected` sorted across quadrants as well.
        if (taken[q]++ < perQuadrant) expected.push_back(e);
      }
      std::vector<int32_t> indices;
      for (const Entry& e : expected) indices.push_back(e.second);
      EXPECT_EQ(nearest, indices) << px << "," << py << " q " << perQuadrant;
    }
  }
}

}  // namespace
