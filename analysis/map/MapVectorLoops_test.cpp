// Every vector loop of the map the processor has, held against the plain
// loops bit for bit: the cells of candidates (lattice separations on cell
// edges, coincident points, the point itself, runs of every length for the
// loops' remainders) and the sums of pairs (one to six properties, missing
// values).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/map/MapCandidates.h"
#include "analysis/map/MapCellSums.h"
#include "analysis/testing/EveryVectorUnit.h"

namespace {

// Ends with the plain loop, so on a processor with neither AVX unit the tests still run one pass.
const VectorUnit kUnits[] = {VectorUnit::kAvx512, VectorUnit::kAvx2, VectorUnit::kPlain};

// The expected cells come from calling CellOf on one pair at a time, so the plain loop is itself
// under test here, not the reference.
TEST(MapVectorLoopsTest, CellsAreTheRulesCells) {
  std::mt19937_64 random(7);
  constexpr int64_t kStride = 4;  // x, y and two values
  for (bool lattice : {true, false}) {
    const int n = 300;
    std::vector<double> records(static_cast<size_t>(n) * kStride);
    std::uniform_int_distribution<int> step(0, 12);
    std::uniform_real_distribution<double> uniform(0, 12);
    for (int j = 0; j < n; ++j) {
      // Half steps are exact in binary, so separations land exactly on multiples of 0.5. The
      // lattice has 13 x 13 = 169 places for 300 points, so some points must coincide.
      records[j * kStride] = lattice ? 0.5 * step(random) : uniform(random);
      records[j * kStride + 1] = lattice ? 0.5 * step(random) : uniform(random);
    }
    for (const MapLayout& layout : {MapLayout(1, 3), MapLayout(0.5, 2.25), MapLayout(2, 5)}) {
      // Eight doubles fill an AVX-512 register and four an AVX2 one, so runs of 0 to 40 leave
      // every possible remainder several times, the empty run included.
      for (int32_t count = 0; count <= 40; ++count) {
        const int32_t i = count % n;
        std::vector<int32_t> partners(static_cast<size_t>(count));
        std::uniform_int_distribution<int32_t> partner(0, n - 1);
        for (int32_t& j : partners) j = partner(random);
        if (count > 3) partners[3] = i;  // the point itself
        std::vector<int32_t> expected(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
          const int32_t j = partners[k];
          // The point itself is told by its index, not by a zero separation: another point at the
          // same place still goes through CellOf.
          expected[k] = j == i ? -1
                               : layout.CellOf(records[i * kStride] - records[j * kStride],
                                               records[i * kStride + 1] - records[j * kStride + 1]);
        }
        for (VectorUnit units : kUnits) {
          if (!HasVectorUnit(units)) continue;
          SCOPED_TRACE(testing::Message() << VectorUnitName(units) << (lattice ? ", lattice" : "")
                                          << ", W " << layout.width() << ", count " << count);
          // Filled with -7 because -1 is a valid answer: an entry the loop never writes then shows
          // up as a difference.
          std::vector<int32_t> cells(static_cast<size_t>(count), -7);
          CellsOfCandidates(layout, i, partners.data(), count, records.data(), kStride,
                            cells.data(), units);
          EXPECT_EQ(expected, cells);
        }
      }
    }
  }
}

TEST(MapVectorLoopsTest, SumsAreThePlainLoopsSums) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> uniform(-50, 50);
  constexpr int32_t kCells = 9;
  constexpr int kPoints = 64;
  for (int32_t properties = 1; properties <= 6; ++properties) {
    for (bool missing : {false, true}) {
      const size_t stride = static_cast<size_t>(properties) + 2;
      std::vector<double> records(kPoints * stride);
      for (size_t at = 0; at < records.size(); ++at) {
        // The NaNs go by flat index, so their place shifts with the stride. With three properties
        // the stride is 5 and the first value of every point is missing.
        records[at] = missing && at % 5 == 2 ? std::nan("") : uniform(random);
      }
      std::vector<int32_t> cells, partners;
      for (int k = 0; k < 200; ++k) {
        // With 200 pairs in 9 cells, cells recur often, also close together, so a loop must add to
        // a cell in pair order to get the same rounding.
        cells.push_back(static_cast<int32_t>(random() % kCells));
        partners.push_back(static_cast<int32_t>(random() % kPoints));
      }
      // Point 5 plays point i; the 2 skips x and y, as it does for the partners' records below.
      const double* vi = records.data() + 5 * stride + 2;
      auto sumsOf = [&](VectorUnit units, std::vector<double>& sums, std::vector<int64_t>& counts,
                        std::vector<int64_t>& pairs) {
        sums.assign(static_cast<size_t>(kCells * properties), 0.0);
        counts.assign(kCells, 0);
        // Without missing values `pairs` stays empty and the loop gets null for it.
        pairs.assign(missing ? sums.size() : 0, 0);
        AddPairsFor(properties, units)(vi, records.data() + 2, stride, cells.data(),
                                       partners.data(), 0, cells.size(), properties, sums.data(),
                                       counts.data(), missing ? pairs.data() : nullptr);
      };
      std::vector<double> plainSums;
      std::vector<int64_t> plainCounts, plainPairs;
      sumsOf(VectorUnit::kPlain, plainSums, plainCounts, plainPairs);
      for (VectorUnit units : kUnits) {
        if (!HasVectorUnit(units)) continue;
        SCOPED_TRACE(testing::Message() << VectorUnitName(units) << ", " << properties
                                        << " properties" << (missing ? ", missing" : ""));
        std::vector<double> sums;
        std::vector<int64_t> counts, pairs;
        sumsOf(units, sums, counts, pairs);
        // Compares bytes, since == would take 0.0 and -0.0 for equal and a NaN for different from
        // itself.
        EXPECT_EQ(0, std::memcmp(plainSums.data(), sums.data(), sums.size() * sizeof(double)));
        EXPECT_EQ(plainCounts, counts);
        EXPECT_EQ(plainPairs, pairs);
      }
    }
  }
}

}  // namespace
