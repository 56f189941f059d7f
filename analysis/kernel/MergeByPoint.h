// The pairs of a row found cell by cell, put back in the order of their
// partners' point numbers, which the sums need.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/PairAccumulation.h"

// One per scanner; keeps its buffers from row to row.
class MergeByPoint {
 public:
  // Merges the `runs` runs of entries that lie one after the other in
  // `entries` (run r ends at ends[r], the last at the entry count), each in
  // ascending pointAt[entry.p] and no point in two runs, into one run in that
  // order; entries of one point keep their order. Returns the merged run,
  // valid until the next call. May throw std::bad_alloc.
  const PairEntry* Merge(const PairEntry* entries, const int32_t* ends, int runs,
                         const int32_t* pointAt);

 private:
  // An entry's sort key: its point in the high half, its number in the low.
  std::vector<uint64_t> keys_, spare_;
  std::vector<PairEntry> merged_;
};
