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

  // With one owner and no value missing: counts the block's pairs per class
  // (0 .. classes - 1) as rows are added, so that Accumulate adds each
  // class's count at once rather than pair by pair on the owner's thread.
  void CountClasses(int32_t classes);

  // Empties the lists for the block that starts at row `begin`.
  void Start(int32_t begin);
  // Adds the next row's pairs, in the given order; their classes are the
  // run's (0 .. K - 1), each owner's entries get the owner's numbers of
  // them. May throw std::bad_alloc.
  void AddRow(const PairEntry* pairs, int32_t count);
  // With one owner, the next row's pairs written in place instead: room for
  // `entries` of them after the block's, valid until AddWrittenRow takes
  // the first `count` as the row's. May throw std::bad_alloc.
  PairEntry* RoomForRow(size_t entries);
  void AddWrittenRow(int32_t count);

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
  void CountRow(const Owner& owner, int32_t count);

  ClassOwners classOwners_;
  std::vector<Owner> owners_;
  // Per copy and class, when counted here: copy c of class k at c * countedClasses_ + k.
  std::vector<int64_t> classCounts_;
  int32_t countedClasses_ = 0;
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
