#include "analysis/kernel/AllPairsWork.h"

#include "analysis/kernel/PairClasses.h"

AllPairsWork::AllPairsWork(const PairPoints& points, const LagRule& rule, const ClassSums& sums,
                           int64_t blockWork, int slots)
    : points_(points), rule_(rule), blockWork_(blockWork), sums_(sums) {
  // A block holds fewer than blockWork pairs before its last row.
  for (int slot = 0; slot < slots; ++slot) {
    classes_.emplace_back(new int32_t[static_cast<size_t>(blockWork + points.count)]);
  }
}

// Rows are added until the block holds blockWork pairs or the rows run out.
int32_t AllPairsWork::BlockEnd(int32_t begin) {
  int64_t pairs = 0;
  int32_t end = begin;
  while (end + 1 < points_.count && pairs < blockWork_) pairs += RowPairs(points_.count, end++);
  return end;
}

int64_t AllPairsWork::Classify(int, int slot, int32_t begin, int32_t end) {
  int32_t* classes = classes_[static_cast<size_t>(slot)].get();
  for (int32_t i = begin; i < end; ++i) classes += ClassifyRow(i, classes);
  return PairsOfRows(points_.count, begin, end);
}

void AllPairsWork::Accumulate(int, int slot, int32_t begin, int32_t end) {
  const int32_t* classes = classes_[static_cast<size_t>(slot)].get();
  for (int32_t i = begin; i < end; ++i) {
    AccumulateRow(ValuesOf(points_), points_.count, i, classes, sums_);
    classes += RowPairs(points_.count, i);
  }
}

int64_t AllPairsWork::ClassifyRow(int32_t i, int32_t* classes) const {
  const int32_t pairs = static_cast<int32_t>(RowPairs(points_.count, i));
  ClassifyPairs(points_.x[i], points_.y[i], points_.x + i + 1, points_.y + i + 1, pairs, rule_,
                NoClassSlots(rule_.classes) - 1, classes);
  return pairs;
}

AllPairsToOwners::AllPairsToOwners(const PairPoints& points, const LagRule& rule,
                                   const OwnerSums& sums, const PairBlockPlan& plan,
                                   int64_t blockWork)
    : AllPairsWork(points, rule, ClassSums{}, blockWork, 0),
      sums_(sums),
      blocks_(plan.owners, plan.slots),
      rowClasses_(static_cast<size_t>(plan.threads)),
      rowPairs_(static_cast<size_t>(plan.threads)) {}

int64_t AllPairsToOwners::Classify(int worker, int slot, int32_t begin, int32_t end) {
  std::vector<int32_t>& classes = rowClasses_[static_cast<size_t>(worker)];
  std::vector<PairEntry>& pairs = rowPairs_[static_cast<size_t>(worker)];
  classes.resize(static_cast<size_t>(points_.count));
  BlockEntries& block = blocks_[slot];
  block.Start(begin);
  for (int32_t i = begin; i < end; ++i) {
    const int64_t count = ClassifyRow(i, classes.data());
    pairs.clear();
    for (int32_t t = 0; t < count; ++t) {
      if (classes[static_cast<size_t>(t)] < rule_.classes) {
        pairs.push_back({i + 1 + t, classes[static_cast<size_t>(t)]});
      }
    }
    block.AddRow(pairs.data(), static_cast<int32_t>(pairs.size()));
  }
  return PairsOfRows(points_.count, begin, end);
}

void AllPairsToOwners::Accumulate(int owner, int slot, int32_t, int32_t) {
  blocks_[slot].Accumulate(owner, ValuesOf(points_), ValuesOf(points_), sums_.Of(owner));
}
