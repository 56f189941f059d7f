// The partners of one point after another through a PointGrid: for row i,
// the points j > i of its neighbourhood that get a class, in ascending j with
// their class. The grid decides which pairs are looked at, never their order.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/DirectionEntries.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PointGrid.h"
#include "analysis/kernel/SemivariogramKernel.h"

// One scanner per thread.
class GridScanner {
 public:
  // Keeps references to the first two. With directions, a pair's entries are
  // those of SplitByDirection, one per direction it lies in.
  GridScanner(const PointGrid& grid, const LagRule& rule, const DirectionRule& directions = {});

  struct Row {
    const PairEntry* pairs;  // valid until the next Scan
    int32_t count;
    int64_t examined;  // the pairs looked at
    int32_t position;  // the row's own position in the grid's values
  };
  // The pairs of point i with a class: the partner's position in the grid's
  // values and the class, in ascending partner index. May throw
  // std::bad_alloc.
  Row Scan(int32_t i);

 private:
  const PointGrid& grid_;
  const LagRule& rule_;
  const DirectionRule directions_;
  static constexpr int32_t kChunk = 512;
  int32_t classes_[kChunk];
  int32_t positions_[kChunk];  // a chunk's partners' positions and coordinates
  double x_[kChunk];
  double y_[kChunk];
  std::vector<SharedPair> shared_;  // with directions: a chunk's pairs in several
  // As long as the longest neighbourhood scanned so far, times the directions.
  std::vector<PairEntry> pairs_;
};
