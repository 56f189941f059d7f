// The classified pairs of a block of rows, in the order in which the rows
// hand them over, and their addition by the owners of their classes
// (ClassOwners.h): each owner picks its own pairs out of the block, so that
// classifying a pair writes it once whatever the number of owners.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ClassOwners.h"
#include "analysis/kernel/PairAccumulation.h"

// The most classes whose pairs a block counts itself (CountClasses): its
// counts are cleared and handed over once a block.
constexpr int32_t kCountedClasses = 4096;

class BlockEntries {
 public:
  // Keeps a reference to `owners`.
  explicit BlockEntries(const ClassOwners& owners);

  // Where no value is missing: counts the block's pairs per class (0 ..
  // classes - 1) as rows are added, so that Accumulate adds each class's
  // count at once rather than pair by pair on the owner's thread.
  void CountClasses(int32_t classes);

  // Empties the list for the block that starts at row `begin`.
  void Start(int32_t begin);
  // Adds the next row's pairs, in the given order; their classes are the
  // run's (0 .. K - 1). May throw std::bad_alloc.
  void AddRow(const PairEntry* pairs, int32_t count);
  // The next row's pairs written in place instead: room for `entries` of
  // them after the block's, valid until AddWrittenRow takes the first
  // `count` as the row's. May throw std::bad_alloc.
  PairEntry* RoomForRow(size_t entries);
  void AddWrittenRow(int32_t count);

  // Adds owner `owner`'s pairs to `sums` (indexed by the owner's numbers of
  // its classes): each row's point has its values in `rows` at the row's
  // number, or at rowPositions[the row's number] when given, its partners
  // theirs in `partners`. When listed, class by class, each class's pairs
  // row by row.
  void Accumulate(int owner, const PointValues& rows, const PointValues& partners,
                  const ClassSums& sums, const int32_t* rowPositions = nullptr) const;

 private:
  const ClassOwners& classOwners_;
  std::vector<PairEntry> entries_;  // the first `size_` hold the block's
  int64_t size_ = 0;
  std::vector<int64_t> rowEnds_;  // per row of the block: the end of its entries
  // When ClassesListed: each row's partners (the entries' p) class by
  // class, each class's in entry order (ClassLists.h), from rowLists_[r]
  // on, and per row and class where the class's start and end among them;
  // `entries_` then holds one row's entries at a time.
  bool listed_ = false;
  std::vector<int32_t> lists_;
  int64_t listsSize_ = 0;
  std::vector<int64_t> rowLists_;
  std::vector<int32_t> listBounds_;  // row r's class k: start at 2 r K + k, end K after
  // Per copy and class, when counted here: copy c of class k at c * countedClasses_ + k.
  std::vector<int64_t> classCounts_;
  int32_t countedClasses_ = 0;
  int32_t begin_ = 0;
};

// The owners of a run with one owner.
const ClassOwners& OneOwner();

// One BlockEntries per buffer of blocks.
class SlotEntries {
 public:
  SlotEntries(const ClassOwners& owners, int slots) {
    for (int slot = 0; slot < slots; ++slot) blocks_.emplace_back(owners);
  }
  BlockEntries& operator[](int slot) { return blocks_[static_cast<size_t>(slot)]; }

 private:
  std::vector<BlockEntries> blocks_;
};
