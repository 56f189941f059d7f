#include "analysis/kernel/MergeByPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/kernel/PointGrid.h"

namespace {

// Up to the nine cells of a neighbourhood, some empty, some points with
// several entries (one per direction): the merged run holds every entry
// once, in ascending point, one point's entries in their order.
TEST(MergeByPointTest, PutsTheCellsPairsInPointOrder) {
  std::mt19937 random(11);
  const int32_t positions = 3000;
  // The point at each position: a shuffled numbering, as cell order gives.
  std::vector<int32_t> pointAt(positions);
  std::iota(pointAt.begin(), pointAt.end(), 0);
  std::shuffle(pointAt.begin(), pointAt.end(), random);
  MergeByPoint merge;  // its buffers kept from case to case, as from row to row
  for (int runs = 1; runs <= PointGrid::kNeighbourCells; ++runs) {
    for (int trial = 0; trial < 20; ++trial) {
      // Each position goes to one run or none.
      std::vector<std::vector<int32_t>> byRun(static_cast<size_t>(runs));
      for (int32_t p = 0; p < positions; ++p) {
        const int r = static_cast<int>(random() % (runs + 1));
        if (r < runs && random() % 7 != 0) byRun[static_cast<size_t>(r)].push_back(p);
      }
      if (trial % 5 == 0) byRun[random() % runs].clear();
      std::vector<PairEntry> entries;
      std::vector<int32_t> ends;
      std::vector<PairEntry> expected;
      for (std::vector<int32_t>& run : byRun) {
        std::sort(run.begin(), run.end(),
                  [&](int32_t a, int32_t b) { return pointAt[a] < pointAt[b]; });
        for (int32_t p : run) {
          const int copies = random() % 10 == 0 ? 3 : 1;
          for (int c = 0; c < copies; ++c) entries.push_back({p, c * 100 + p % 50});
        }
        ends.push_back(static_cast<int32_t>(entries.size()));
      }
      expected = entries;
      std::stable_sort(expected.begin(), expected.end(), [&](const PairEntry& a, const PairEntry& b) {
        return pointAt[a.p] < pointAt[b.p];
      });
      const PairEntry* merged = merge.Merge(entries.data(), ends.data(), runs, pointAt.data());
      for (size_t e = 0; e < expected.size(); ++e) {
        ASSERT_EQ(expected[e].p, merged[e].p) << runs << " runs, entry " << e;
        ASSERT_EQ(expected[e].k, merged[e].k) << runs << " runs, entry " << e;
      }
    }
  }
}

}  // namespace
