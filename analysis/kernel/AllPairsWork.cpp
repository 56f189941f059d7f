/*
 * Pairs are classified and added up in two stages that meet in a slot's buffer: Classify fills it
 * for a block of rows, and Accumulate then reads it for the same block. With one owner the buffer
 * is a flat array holding a class for every pair, so a pair's place alone tells which points it
 * joins. With several owners the pairs without a class are dropped, and the rest carry their
 * partner's index to the owner of their class.
 */
#include "analysis/kernel/AllPairsWork.h"

#include "analysis/kernel/PairClasses.h"

AllPairsRows::AllPairsRows(const PairPoints& points, const LagRule& rule, int64_t blockWork)
    : points_(points), rule_(rule), blockWork_(blockWork) {}

// Rows are added until the block holds blockWork pairs or the rows run out.
int32_t AllPairsRows::BlockEnd(int32_t begin) const {
  // With 6 points and blockWork_ 10, the rows from 0 on have 5, 4 and 3 pairs: the sum passes 10
  // at 12 and the block ends before row 3. The last point has no later partner, so its row is
  // never taken.
  int64_t pairs = 0;
  int32_t end = begin;
  while (end + 1 < points_.count && pairs < blockWork_) pairs += RowPairs(points_.count, end++);
  return end;
}

int32_t AllPairsRows::Classify(int32_t i, int32_t* classes) const {
  const int32_t pairs = static_cast<int32_t>(RowPairs(points_.count, i));
  ClassifyPairs(points_.x[i], points_.y[i], points_.x + i + 1, points_.y + i + 1, pairs, rule_,
                NoClassSlots(rule_.classes) - 1, classes);
  return pairs;
}

AllPairsWork::AllPairsWork(const PairPoints& points, const LagRule& rule, const ClassSums& sums,
                           int64_t blockWork, int slots)
    : rows_(points, rule, blockWork), sums_(sums) {
  // A block holds fewer than blockWork pairs before its last row.
  for (int slot = 0; slot < slots; ++slot) {
    // For 6 points and blockWork 10 that is at most 9 pairs and then a row of at most 5, within
    // the 16 allocated. The array starts uninitialised, so a slot must be classified before it is
    // accumulated.
    classes_.emplace_back(new int32_t[static_cast<size_t>(blockWork + points.count)]);
  }
}

int64_t AllPairsWork::Classify(int, int slot, int32_t begin, int32_t end) {
  int32_t* classes = classes_[static_cast<size_t>(slot)].get();
  for (int32_t i = begin; i < end; ++i) classes += rows_.Classify(i, classes);
  return PairsOfRows(rows_.points().count, begin, end);
}

void AllPairsWork::Accumulate(int, int slot, int32_t begin, int32_t end) {
  const PairPoints& points = rows_.points();
  const int32_t* classes = classes_[static_cast<size_t>(slot)].get();
  for (int32_t i = begin; i < end; ++i) {
    AccumulateRow(ValuesOf(points), points.count, i, classes, sums_);
    // Steps over the whole row, pairs without a class included, just as Classify laid it out; any
    // other step would give later rows the wrong classes.
    classes += RowPairs(points.count, i);
  }
}

AllPairsToOwners::AllPairsToOwners(const PairPoints& points, const LagRule& rule,
                                   const OwnerSums& sums, const ThreadPlan& plan, int64_t blockWork)
    : rows_(points, rule, blockWork),
      classes_(rule.classes),
      sums_(sums),
      blocks_(plan.owners, plan.slots),
      rowClasses_(static_cast<size_t>(plan.threads)),
      rowPairs_(static_cast<size_t>(plan.threads)) {}

int64_t AllPairsToOwners::Classify(int worker, int slot, int32_t begin, int32_t end) {
  const int32_t n = rows_.points().count;
  std::vector<int32_t>& classes = rowClasses_[static_cast<size_t>(worker)];
  std::vector<PairEntry>& pairs = rowPairs_[static_cast<size_t>(worker)];
  classes.resize(static_cast<size_t>(n));
  BlockEntries& block = blocks_[slot];
  block.Start(begin);
  for (int32_t i = begin; i < end; ++i) {
    const int32_t count = rows_.Classify(i, classes.data());
    pairs.clear();
    for (int32_t t = 0; t < count; ++t) {
      // A value of K or above marks a pair without a class.
      if (classes[static_cast<size_t>(t)] < classes_) {
        pairs.push_back({i + 1 + t, classes[static_cast<size_t>(t)]});
      }
    }
    // A row left without entries is added too: the block numbers its rows by counting these calls
    // from begin.
    block.AddRow(pairs.data(), static_cast<int32_t>(pairs.size()));
  }
  return PairsOfRows(n, begin, end);
}

void AllPairsToOwners::Accumulate(int owner, int slot, int32_t, int32_t) {
  const PointValues values = ValuesOf(rows_.points());
  blocks_[slot].Accumulate(owner, values, values, sums_.Of(owner));
}
