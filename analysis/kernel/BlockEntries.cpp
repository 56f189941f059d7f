/*
 * Collects a block's classified pairs row by row and adds one owner's share of them to its sums.
 * Start empties the block, AddRow (or RoomForRow followed by AddWrittenRow) appends a row, and
 * Accumulate reads the result without changing it. Rows are known by their order of arrival after
 * `begin`, so none may be left out, even when empty. The constructor fixes whether pairs are kept
 * as plain entries or as partner lists by class.
 */
#include "analysis/kernel/BlockEntries.h"

#include <algorithm>
#include <cstddef>

#include "analysis/kernel/ClassLists.h"
#include "analysis/kernel/OwnedPairs.h"

namespace {

// A block's counts per class are kept in this many copies, which a row's
// entries take in turn, so that entries of one class in a row do not each
// wait for the addition before.
constexpr int32_t kCountCopies = 4;

}  // namespace

const ClassOwners& OneOwner() {
  // Lives until the program ends, so blocks may keep their reference to it.
  static const ClassOwners one;
  return one;
}

BlockEntries::BlockEntries(const ClassOwners& owners)
    : classOwners_(owners), listed_(ClassesListed(owners, owners.classes())) {}

void BlockEntries::CountClasses(int32_t classes) {
  countedClasses_ = classes;
  classCounts_.assign(static_cast<size_t>(kCountCopies) * static_cast<size_t>(classes), 0);
}

void BlockEntries::Start(int32_t begin) {
  begin_ = begin;
  // Zeroed rather than cleared: a non-empty classCounts_ is what tells AddWrittenRow and
  // Accumulate that the block counts.
  std::fill(classCounts_.begin(), classCounts_.end(), 0);
  size_ = 0;
  rowEnds_.clear();
  listsSize_ = 0;
  rowLists_.clear();
  listBounds_.clear();
}

void BlockEntries::AddRow(const PairEntry* pairs, int32_t count) {
  std::copy_n(pairs, count, RoomForRow(static_cast<size_t>(count)));
  AddWrittenRow(count);
}

PairEntry* BlockEntries::RoomForRow(size_t entries) {
  // Grown by doubling.
  const size_t needed = static_cast<size_t>(size_) + entries;
  // May move the entries, which ends the validity of pointers handed out earlier. With 1000 places
  // and 1001 needed, it grows to 2000.
  if (entries_.size() < needed) entries_.resize(std::max(needed, 2 * entries_.size()));
  return entries_.data() + size_;
}

void BlockEntries::AddWrittenRow(int32_t count) {
  if (!classCounts_.empty()) {
    const PairEntry* entries = entries_.data() + size_;
    int64_t* copies[kCountCopies];
    for (int32_t c = 0; c < kCountCopies; ++c) {
      copies[c] = classCounts_.data() + static_cast<ptrdiff_t>(c) * countedClasses_;
    }
    int32_t t = 0;
    // Of 10 entries, the first 8 go to copies 0 to 3 in turn and the last 2 to copy 0; only the
    // sum over the copies is a class's count.
    for (; t + kCountCopies <= count; t += kCountCopies) {
      for (int32_t c = 0; c < kCountCopies; ++c) copies[c][entries[t + c].k] += 1;
    }
    for (; t < count; ++t) copies[0][entries[t].k] += 1;
  }
  if (listed_) {
    const int32_t classes = classOwners_.classes();
    const size_t needed = static_cast<size_t>(listsSize_ + count + ListRoom(count, classes));
    // Grown by a quarter at least.
    if (lists_.size() < needed) lists_.resize(std::max(needed, lists_.size() + lists_.size() / 4));
    const size_t bounds = listBounds_.size();
    listBounds_.resize(bounds + 2 * static_cast<size_t>(classes));
    // Taken after the resize, which may move the array. With 3 classes, row 2's class 1 has its
    // start at 13 and its end at 16.
    int32_t* starts = listBounds_.data() + bounds;
    ListByClass(entries_.data() + size_, count, classes, lists_.data() + listsSize_, starts,
                starts + classes);
    rowLists_.push_back(listsSize_);
    listsSize_ = static_cast<int64_t>(needed);
    // The owners read the lists only: the next row's entries take the
    // place of this one's.
    rowEnds_.push_back(size_);
    return;
  }
  size_ += count;
  rowEnds_.push_back(size_);
}

void BlockEntries::Accumulate(int owner, const PointValues& rows, const PointValues& partners,
                              const ClassSums& classSums, const int32_t* rowPositions) const {
  // A copy, so that its counts can be set to null below without touching the caller's: pairs
  // counted by the block are not counted again one by one.
  ClassSums sums = classSums;
  if (!classCounts_.empty()) {
    AddOwnedCounts(classOwners_, owner, classCounts_.data(), countedClasses_, countedClasses_,
                   kCountCopies, sums.counts);
    sums.counts = nullptr;
  }
  const OwnedPairs owned(classOwners_, owner, partners, sums);
  const int32_t groups = GroupsOf(rows.lanes);
  const auto rowValues = [&](size_t r) {
    const int64_t row = begin_ + static_cast<int64_t>(r);
    return rowPositions != nullptr ? rowPositions[row] : row;
  };
  if (listed_) {
    const int32_t classes = classOwners_.classes();
    const std::vector<int32_t>& mine = classOwners_.ClassesOf(owner);
    // Sums are indexed by `number`, not by the run's class k: for an owner of classes 2 and 5,
    // class 5 is number 1.
    for (size_t number = 0; number < mine.size(); ++number) {
      const int32_t k = mine[number];
      for (size_t r = 0; r < rowEnds_.size(); ++r) {
        const int32_t* starts = listBounds_.data() + 2 * r * static_cast<size_t>(classes);
        const int32_t count = starts[classes + k] - starts[k];
        if (count == 0) continue;
        const int64_t i = rowValues(r);
        owned.AddClass(rows.values + i * StrideOf(rows),
                       rows.present != nullptr ? rows.present + i * groups : nullptr,
                       lists_.data() + rowLists_[r] + starts[k], count,
                       static_cast<int32_t>(number));
      }
    }
    return;
  }
  int64_t first = 0;
  for (size_t r = 0; r < rowEnds_.size(); ++r) {
    const int64_t i = rowValues(r);
    const int64_t end = rowEnds_[r];
    if (end > first) {
      owned.AddEntries(rows.values + i * StrideOf(rows),
                       rows.present != nullptr ? rows.present + i * groups : nullptr,
                       entries_.data() + first, static_cast<int32_t>(end - first));
    }
    // Ends are cumulative, so a row's entries begin where the row before ended; an empty row
    // repeats that end and is skipped.
    first = end;
  }
}
