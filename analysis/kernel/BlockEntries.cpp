#include "analysis/kernel/BlockEntries.h"

#include <cstddef>

BlockEntries::BlockEntries(int owners)
    : classOwners_(owners), owners_(static_cast<size_t>(owners)) {}

void BlockEntries::Start(int32_t begin) {
  begin_ = begin;
  for (Owner& owner : owners_) {
    owner.entries.clear();
    owner.rowEnds.clear();
  }
}

void BlockEntries::AddRow(const PairEntry* pairs, int32_t count) {
  if (owners_.size() == 1) {
    Owner& owner = owners_[0];
    owner.entries.insert(owner.entries.end(), pairs, pairs + count);
    owner.rowEnds.push_back(static_cast<int64_t>(owner.entries.size()));
    return;
  }
  for (int32_t t = 0; t < count; ++t) {
    const PairEntry& pair = pairs[t];
    owners_[static_cast<size_t>(classOwners_.OwnerOf(pair.k))].entries.push_back(
        {pair.p, classOwners_.NumberOf(pair.k)});
  }
  for (Owner& owner : owners_) owner.rowEnds.push_back(static_cast<int64_t>(owner.entries.size()));
}

void BlockEntries::Accumulate(int owner, const PointValues& rows, const PointValues& partners,
                              const ClassSums& sums, const int32_t* rowPositions) const {
  const Owner& lists = owners_[static_cast<size_t>(owner)];
  const int32_t groups = GroupsOf(rows.lanes);
  int64_t first = 0;
  for (size_t r = 0; r < lists.rowEnds.size(); ++r) {
    const int64_t row = begin_ + static_cast<int64_t>(r);
    const int64_t i = rowPositions != nullptr ? rowPositions[row] : row;
    const int64_t end = lists.rowEnds[r];
    if (end > first) {
      AccumulateEntries(rows.values + i * rows.lanes,
                        rows.present != nullptr ? rows.present + i * groups : nullptr, partners,
                        lists.entries.data() + first, static_cast<int32_t>(end - first), sums);
    }
    first = end;
  }
}
