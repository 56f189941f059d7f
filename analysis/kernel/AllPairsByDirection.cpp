/*
 * Classifies a block's pairs by lag class and direction, then adds them to the class sums. The
 * constructor settles which of two stores is used: per-slot class arrays when ownerSums is null,
 * per-slot entry lists otherwise. Classify fills its slot's store row by row with the scratch
 * buffers of its worker, and Accumulate reads the same slot back. A slot therefore has to be
 * classified for the same begin and end before it is accumulated, and must not be refilled until
 * its owners have finished.
 */
#include "analysis/kernel/AllPairsByDirection.h"

#include "analysis/kernel/DirectionEntries.h"

AllPairsByDirection::AllPairsByDirection(const PairPoints& points, const LagRule& rule,
                                         const DirectionRule& directions, const ThreadPlan& plan,
                                         int64_t blockWork, const OwnerSums* ownerSums,
                                         const ClassSums& sums)
    : rows_(points, rule, blockWork),
      rule_(rule),
      directions_(directions),
      noClassMask_(NoClassSlots(directions.count * rule.classes) - 1),
      ownerSums_(ownerSums),
      sums_(sums),
      entries_(ownerSums != nullptr ? ownerSums->owners() : OneOwner(),
               ownerSums != nullptr ? plan.slots : 0),
      workers_(static_cast<size_t>(plan.threads)) {
  const int32_t classes = directions.count * rule.classes;
  // Counting a pair once for its class holds only where no value is missing; otherwise the counts
  // are left to the addition of the entries.
  if (ownerSums != nullptr && points.present == nullptr && classes <= kCountedClasses) {
    for (int slot = 0; slot < plan.slots; ++slot) entries_[slot].CountClasses(classes);
  }
  if (ownerSums == nullptr) {
    // A block holds fewer than blockWork pairs before its last row.
    blocks_.resize(static_cast<size_t>(plan.slots));
    for (Block& block : blocks_) {
      block.classes.reset(new int32_t[static_cast<size_t>(blockWork + points.count)]);
    }
  }
}

void AllPairsByDirection::ClassifyRow(Worker& worker, int32_t i, int32_t count, int32_t* out) {
  const PairPoints& points = rows_.points();
  // Emptied per row, since each t in it counts from this row's first partner, i + 1.
  worker.shared.clear();
  const bool classed =
      ClassifyByDirection(points.x[i], points.y[i], points.x + i + 1, points.y + i + 1, count,
                          rule_, directions_, noClassMask_, out, worker.shared);
  // Or-ed, so that a later row without a classed pair does not reset the flag.
  worker.classed = worker.classed || classed;
}

bool AllPairsByDirection::AnyPairClassed() const {
  for (const Worker& worker : workers_) {
    if (worker.classed) return true;
  }
  return false;
}

int64_t AllPairsByDirection::Classify(int workerIndex, int slot, int32_t begin, int32_t end) {
  const int32_t n = rows_.points().count;
  const int32_t classes = rule_.classes;
  Worker& worker = workers_[static_cast<size_t>(workerIndex)];
  if (ownerSums_ != nullptr) {
    worker.classes.resize(static_cast<size_t>(n));
    // A pair has at most one entry per direction, so this holds even a row whose pairs lie in all
    // of them.
    worker.pairs.resize(static_cast<size_t>(n) * static_cast<size_t>(directions_.count));
    worker.partners.resize(static_cast<size_t>(n));
    BlockEntries& block = entries_[slot];
    block.Start(begin);
    for (int32_t i = begin; i < end; ++i) {
      const int32_t count = static_cast<int32_t>(RowPairs(n, i));
      ClassifyRow(worker, i, count, worker.classes.data());
      for (int32_t t = 0; t < count; ++t) worker.partners[static_cast<size_t>(t)] = i + 1 + t;
      const int32_t written = DirectionEntriesOf(worker.classes.data(), worker.partners.data(),
                                                 count, directions_.count * classes, worker.shared,
                                                 classes, worker.pairs.data());
      // A row without entries is added too: the block derives a row's number from `begin` and the
      // row's place in the list.
      block.AddRow(worker.pairs.data(), written);
    }
    return PairsOfRows(n, begin, end);
  }

  Block& block = blocks_[static_cast<size_t>(slot)];
  block.shared.clear();
  int32_t* out = block.classes.get();
  int64_t at = 0;
  for (int32_t i = begin; i < end; ++i) {
    const int32_t count = static_cast<int32_t>(RowPairs(n, i));
    ClassifyRow(worker, i, count, out);
    for (const SharedPair& pair : worker.shared) {
      // pair.t counts from the row's start, `at` from the block's. With 5 points and begin 0, row
      // 0 has 4 pairs, so t = 1 in row 1 is stored as 5.
      block.shared.push_back({at + pair.t, pair.k, pair.mask});
    }
    out += count;
    at += count;
  }
  return PairsOfRows(n, begin, end);
}

void AllPairsByDirection::AccumulateShared(int32_t i, int32_t t, const BlockShared& pair) const {
  const PointValues values = ValuesOf(rows_.points());
  // One entry per set bit of a 64-bit mask, so 64 places are enough.
  PairEntry entries[64];
  int32_t count = 0;
  // Each step clears the lowest set bit, the direction just entered. With 10 lag classes, k = 3
  // and mask 5 (directions 0 and 2), the entries get classes 3 and 23.
  for (uint64_t mask = pair.mask; mask != 0; mask &= mask - 1) {
    entries[count++] = {i + 1 + t, __builtin_ctzll(mask) * rule_.classes + pair.k};
  }
  const int32_t groups = GroupsOf(values.lanes);
  AccumulateEntries(values.values + int64_t{i} * values.lanes,
                    values.present != nullptr ? values.present + int64_t{i} * groups : nullptr,
                    values, entries, count, sums_);
}

void AllPairsByDirection::Accumulate(int owner, int slot, int32_t begin, int32_t end) {
  const PointValues values = ValuesOf(rows_.points());
  if (ownerSums_ != nullptr) {
    entries_[slot].Accumulate(owner, values, values, ownerSums_->Of(owner));
    return;
  }
  const int32_t n = rows_.points().count;
  const Block& block = blocks_[static_cast<size_t>(slot)];
  const int32_t* classes = block.classes.get();
  size_t next = 0;  // the next pair in several directions
  int64_t rowStart = 0;
  // `next` runs on across the rows: the shared pairs are in pair order, so one pass over them
  // serves the whole block.
  for (int32_t i = begin; i < end; ++i) {
    const int32_t count = static_cast<int32_t>(RowPairs(n, i));
    int32_t done = 0;
    // The row in parts, each pair in several directions added between them.
    while (next < block.shared.size() && block.shared[next].at < rowStart + count) {
      const int32_t t = static_cast<int32_t>(block.shared[next].at - rowStart);
      AccumulateFollowing(values, i, i + 1 + done, t - done, classes + rowStart + done, sums_);
      AccumulateShared(i, t, block.shared[next]);
      // Steps over the shared pair's own place in the class array. In a row of 6 pairs with a
      // shared one at t = 2, the parts are 0 to 1, the shared pair, then 3 to 5.
      done = t + 1;
      ++next;
    }
    AccumulateFollowing(values, i, i + 1 + done, count - done, classes + rowStart + done, sums_);
    rowStart += count;
  }
}
