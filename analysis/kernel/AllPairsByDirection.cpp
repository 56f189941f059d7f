#include "analysis/kernel/AllPairsByDirection.h"

#include "analysis/kernel/DirectionEntries.h"

AllPairsByDirection::AllPairsByDirection(const PairPoints& points, const LagRule& rule,
                                         const DirectionRule& directions, const ThreadPlan& plan,
                                         int64_t blockWork, const OwnerSums* ownerSums,
                                         const ClassSums& sums)
    : rows_(points, rule, blockWork),
      rule_(rule),
      directions_(directions),
      ownerSums_(ownerSums),
      sums_(sums),
      blocks_(plan.owners, plan.slots),
      rowClasses_(static_cast<size_t>(plan.threads)),
      rowPairs_(static_cast<size_t>(plan.threads)) {}

int64_t AllPairsByDirection::Classify(int worker, int slot, int32_t begin, int32_t end) {
  const PairPoints& points = rows_.points();
  const int32_t n = points.count;
  std::vector<int32_t>& classes = rowClasses_[static_cast<size_t>(worker)];
  std::vector<PairEntry>& pairs = rowPairs_[static_cast<size_t>(worker)];
  classes.resize(static_cast<size_t>(n));
  pairs.resize(static_cast<size_t>(n) * static_cast<size_t>(directions_.count));
  BlockEntries& block = blocks_[slot];
  block.Start(begin);
  for (int32_t i = begin; i < end; ++i) {
    const int32_t count = rows_.Classify(i, classes.data());
    const int32_t entries =
        SplitByDirection(points.x[i], points.y[i], points.x + i + 1, points.y + i + 1,
                         classes.data(), nullptr, i + 1, count, rule_.classes, directions_,
                         pairs.data());
    block.AddRow(pairs.data(), entries);
  }
  return PairsOfRows(n, begin, end);
}

void AllPairsByDirection::Accumulate(int owner, int slot, int32_t, int32_t) {
  const PointValues values = ValuesOf(rows_.points());
  blocks_[slot].Accumulate(owner, values, values,
                           ownerSums_ != nullptr ? ownerSums_->Of(owner) : sums_);
}
