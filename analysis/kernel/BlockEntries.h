// The classified pairs of a block of rows, handed out to the owners of their
// classes (ClassOwners.h), each owner's in the order in which the rows hand
// them over.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ClassOwners.h"
#include "analysis/kernel/PairAccumulation.h"

class BlockEntries {
 public:
  // `owners` is a power of two.
  explicit BlockEntries(int owners);

  // Empties the lists for the block that starts at row `begin`.
  void Start(int32_t begin);
  // Adds the next row's pairs, in the given order; their classes are the
  // run's (0 .. K - 1), each owner's entries get the owner's numbers of
  // them. May throw std::bad_alloc.
  void AddRow(const PairEntry* pairs, int32_t count);

  // Adds owner `owner`'s pairs to `sums`: each row's point has its values in
  // `rows` at the row's number, or at rowPositions[the row's number] when
  // given, its partners theirs in `partners`.
  void Accumulate(int owner, const PointValues& rows, const PointValues& partners,
                  const ClassSums& sums, const int32_t* rowPositions = nullptr) const;

 private:
  struct Owner {
    std::vector<PairEntry> entries;  // the first `size` hold the block's
    int64_t size = 0;
    std::vector<int64_t> rowEnds;  // per row of the block: the end of its entries
  };
  ClassOwners classOwners_;
  std::vector<Owner> owners_;
  int32_t begin_ = 0;
};

// One BlockEntries per buffer of blocks.
class SlotEntries {
 public:
  SlotEntries(int owners, int slots) {
    for (int slot = 0; slot < slots; ++slot) blocks_.emplace_back(owners);
  }
  BlockEntries& operator[](int slot) { return blocks_[static_cast<size_t>(slot)]; }

 private:
  std::vector<BlockEntries> blocks_;
};
