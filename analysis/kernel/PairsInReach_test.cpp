#include "analysis/kernel/PairsInReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/kernel/PairClasses.h"

namespace {

// A neighbourhood's list as the grid lays it out for one row: the partners'
// coordinates less the centre in single precision, their offsets in three
// bands, and their double coordinates at the positions the bands give.
struct Listed {
  FloatRow row;
  NeighbourhoodBands bands;
  std::vector<float> fx, fy;
  std::vector<int32_t> offsets;
  std::vector<double> px, py;  // by position
};

Listed ListOf(double centreX, double centreY, double rowX, double rowY,
              const std::vector<std::pair<double, double>>& partners) {
  Listed list;
  list.row = {rowX, rowY, static_cast<float>(rowX - centreX), static_cast<float>(rowY - centreY)};
  const int32_t n = static_cast<int32_t>(partners.size());
  list.bands.second = n / 3;
  list.bands.third = 2 * n / 3;
  list.bands.shift[0] = 5;
  list.bands.shift[1] = 40;
  list.bands.shift[2] = 90;
  list.bands.points = n;
  list.px.assign(static_cast<size_t>(n) + 90, 0.0);
  list.py.assign(static_cast<size_t>(n) + 90, 0.0);
  for (int32_t t = 0; t < n; ++t) {
    // The list in an order of its own; a point's offset decides its position.
    const int32_t offset = (t * 7) % n;
    const int32_t position = list.bands.PositionAt(offset);
    const auto [x, y] = partners[static_cast<size_t>(offset)];
    list.px[position] = x;
    list.py[position] = y;
    list.fx.push_back(static_cast<float>(x - centreX));
    list.fy.push_back(static_cast<float>(y - centreY));
    list.offsets.push_back(offset);
  }
  return list;
}

// The plain loop's pairs with a class among the first `count` entries.
std::vector<std::pair<int32_t, int32_t>> PlainPairs(const Listed& list, int32_t count,
                                                    const LagRule& rule) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t t = 0; t < count; ++t) {
    const int32_t p = list.bands.PositionAt(list.offsets[static_cast<size_t>(t)]);
    const double dy = list.row.y - list.py[p];
    const double dx = list.row.x - list.px[p];
    const double k = LagClassOf(std::sqrt(dy * dy + dx * dx), rule.interval, rule.halfBand,
                                rule.maxDistance, rule.classes);
    if (k < rule.classes) pairs.emplace_back(p, static_cast<int32_t>(k));
  }
  return pairs;
}

std::vector<std::pair<int32_t, int32_t>> Found(const std::vector<PairEntry>& out, int32_t kept) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t e = 0; e < kept; ++e) pairs.emplace_back(out[e].p, out[e].k);
  return pairs;
}

// Every way of keeping a list's pairs with 2- and 4-byte offsets, from the
// first `count` entries, with each set of loops the processor runs: in one
// call, and in its two steps one after the other; both steps' partners are
// the plain loops'.
template <typename Offset>
void ExpectPlainPairs(const Listed& list, int32_t count, const LagRule& rule, double side) {
  const std::vector<Offset> offsets(list.offsets.begin(), list.offsets.end());
  const FloatReach reach = FloatReachOf(side, rule);
  const auto expected = PlainPairs(list, count, rule);
  const Offset* o = offsets.data();
  std::vector<int32_t> plainPositions(static_cast<size_t>(count) + 16);
  std::vector<float> plainSquares(plainPositions.size());
  const int32_t plainNear =
      FindNearPartners(list.row, list.fx.data(), list.fy.data(), o, count, list.bands, reach,
                       plainPositions.data(), plainSquares.data(), VectorUnit::kPlain);
  for (VectorUnit loops : {VectorUnit::kPlain, VectorUnit::kAvx2, VectorUnit::kAvx512}) {
    if (!HasVectorUnit(loops)) continue;
    SCOPED_TRACE(testing::Message()
                 << "loops " << static_cast<int>(loops) << ", " << count << " entries");
    std::vector<PairEntry> out(static_cast<size_t>(count) + 8);
    const int32_t kept =
        KeepNearPartners(list.row, list.fx.data(), list.fy.data(), o, count, list.bands,
                         list.px.data(), list.py.data(), rule, reach, out.data(), loops);
    ASSERT_EQ(expected, Found(out, kept));

    std::vector<int32_t> positions(plainPositions.size());
    std::vector<float> squares(plainPositions.size());
    const int32_t near =
        FindNearPartners(list.row, list.fx.data(), list.fy.data(), o, count, list.bands, reach,
                         positions.data(), squares.data(), loops);
    ASSERT_EQ(plainNear, near);
    for (int32_t c = 0; c < near; ++c) {
      ASSERT_EQ(plainPositions[c], positions[c]) << c;
      ASSERT_EQ(plainSquares[c], squares[c]) << c;
    }
    std::vector<int32_t> classes(static_cast<size_t>(near) + 8);
    ClassifyNearPartners(list.row, squares.data(), positions.data(), near, list.px.data(),
                         list.py.data(), rule, reach, classes.data(), loops);
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int32_t c = 0; c < near; ++c) {
      if (classes[c] < rule.classes) found.emplace_back(positions[c], classes[c]);
    }
    ASSERT_EQ(expected, found);
  }
}

LagRule RuleOf(double interval, double halfBand, double maxDistance) {
  return {interval, halfBand, maxDistance,
          static_cast<int32_t>(std::ceil(maxDistance / interval)) + 1};
}

// Partners at distances on and a rounding off the class edges (along the
// axes, on 3-4-5 triangles, on the diagonal), on the row's point and next to
// it, and scattered over the neighbourhood; around the origin and far from
// it, with cells as wide as the maximum distance and far wider, with bands
// narrower than, as wide as and wider than the interval and none: every
// list length around the vector widths keeps the plain loop's pairs.
TEST(PairsInReachTest, KeepsThePlainLoopsPairsOnAndNearEveryEdge) {
  const struct {
    double interval, halfBand, maxDistance;
  } rules[] = {
      {2, 1, 20},   {2, 0.4, 19},      {2, 2.5, 20},
      {2, 0, 20},   {3.7, 1.85, 37.5},  // the edges in single precision where the cells allow
      {30, 15, 20},                     // an interval wider than the narrow cells
      {2, 45, 20}};                     // bands wider than two narrow cells
  std::mt19937_64 random(41);
  std::uniform_real_distribution<double> uniform(-1.5, 1.5);
  for (const auto& r : rules) {
    const LagRule rule = RuleOf(r.interval, r.halfBand, r.maxDistance);
    for (double widening : {1 + 1e-5, 40.0}) {
      const double side = rule.maxDistance * widening;
      for (const auto& [centreX, centreY] :
           {std::pair{0.0, 0.0}, {5123456.789, 4012345.678}, {-731.25, 88.5}}) {
        SCOPED_TRACE(testing::Message()
                     << "interval " << rule.interval << " band " << rule.halfBand << " max "
                     << rule.maxDistance << " side " << side << " centre " << centreX);
        const double rowX = centreX + 0.375 * side;
        const double rowY = centreY - 0.25 * side;
        std::vector<std::pair<double, double>> partners;
        const double step = rule.interval / 4;
        for (int m = -44; m <= 44; ++m) {
          const double s = m * step;
          partners.emplace_back(rowX + s, rowY);
          partners.emplace_back(rowX, rowY - s);
          partners.emplace_back(rowX + 0.6 * s, rowY + 0.8 * s);
          partners.emplace_back(rowX - 0.8 * s, rowY + 0.6 * s);
          partners.emplace_back(rowX + s * M_SQRT1_2, rowY + s * M_SQRT1_2);
          partners.emplace_back(std::nextafter(rowX + s, 1e300), rowY);
        }
        partners.emplace_back(rowX, rowY);
        partners.emplace_back(std::nextafter(rowX, 1e300), rowY);
        partners.emplace_back(rowX + rule.maxDistance, rowY);
        partners.emplace_back(std::nextafter(rowX + rule.maxDistance, 0.0), rowY);
        while (partners.size() < static_cast<size_t>(kNearChunk)) {
          partners.emplace_back(centreX + side * uniform(random), centreY + side * uniform(random));
        }
        std::shuffle(partners.begin(), partners.end(), random);
        const Listed list = ListOf(centreX, centreY, rowX, rowY, partners);
        for (int32_t count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 40, kNearChunk}) {
          ExpectPlainPairs<uint16_t>(list, count, rule, side);
          ExpectPlainPairs<int32_t>(list, count, rule, side);
        }
      }
    }
  }
}

// The class edges are worked out in single precision only where the
// interval and the bands span about a cell or less.
TEST(PairsInReachTest, SingleEdgesOnlyWhereTheRuleSpansAboutACell) {
  const struct {
    double side;
    LagRule rule;
    bool single;
  } cases[] = {
      {480, RuleOf(48, 24, 480), true},          {500, RuleOf(500, 250, 480), true},
      {500, RuleOf(501, 250, 480), false},       {500, RuleOf(48, 1000, 480), true},
      {500, RuleOf(48, 1000.5, 480), false},     {500, RuleOf(500 * 0x1p-20, 0, 1), true},
      {500, RuleOf(400 * 0x1p-20, 0, 1), false}, {500, RuleOf(48, 24, 501), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.single, FloatReachOf(c.side, c.rule).singleEdges)
        << c.side << " " << c.rule.interval << " " << c.rule.halfBand << " " << c.rule.maxDistance;
  }
}

// Cells of a size single precision serves, and not.
TEST(PairsInReachTest, FloatOffsetsServeCellsOfEveryUsualSize) {
  for (double side : {1e-12, 0.001, 1.0, 480.0, 1e6, 1e15}) EXPECT_TRUE(FloatOffsetsFit(side));
  for (double side : {1e-30, 1e30, std::nan("")}) EXPECT_FALSE(FloatOffsetsFit(side)) << side;
}

}  // namespace
