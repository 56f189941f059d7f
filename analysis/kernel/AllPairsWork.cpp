#include "analysis/kernel/AllPairsWork.h"

#include <algorithm>

#include "analysis/kernel/ClassMasks.h"
#include "analysis/kernel/OwnedPairs.h"
#include "analysis/kernel/PairClasses.h"
#include "analysis/kernel/UnusedLanes.h"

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

namespace {

// The copies of a block's counts, which successive pairs take in turn, so
// that pairs of one class do not each wait for the addition before.
constexpr int32_t kCopies = 4;

// A row's pairs are classified, and picked by their owners, this many at a
// time (a multiple of 64), so that they stay in the first-level cache in
// between.
constexpr int32_t kRowChunk = 2048;

}  // namespace

AllPairsToOwners::AllPairsToOwners(const PairPoints& points, const LagRule& rule,
                                   const OwnerSums& sums, const ThreadPlan& plan, int64_t blockWork)
    : rows_(points, rule, blockWork),
      sums_(sums),
      counted_(points.present == nullptr),
      masked_(rule.classes <= kMaxMaskedClasses),
      codes_(rule.classes + NoClassSlots(rule.classes)),
      blocks_(static_cast<size_t>(plan.slots)) {
  // The owners read their partners' values from all over the rows: with
  // values the caller gives up, fewer bytes a partner where lanes are unused.
  if (masked_ && counted_ && points.lanes == kLanesPerGroup && points.rearrangeable) {
    kept_ = DropUnusedLanes(const_cast<double*>(points.values), points.count);
  }
  if (masked_) {
    for (int worker = 0; worker < plan.threads; ++worker) {
      rowBytes_.emplace_back(new uint8_t[kRowChunk]);
    }
  }
  for (Block& block : blocks_) {
    // A block holds fewer than blockWork pairs before its last row.
    const size_t pairs = static_cast<size_t>(blockWork + points.count);
    if (masked_) continue;  // the masks grow to the largest block's
    block.classes.reset(new int32_t[pairs]);
    block.partners.reset(new int32_t[pairs]);
    block.counts.resize(static_cast<size_t>(kCopies * codes_));
    block.starts.resize(static_cast<size_t>(codes_));
  }
}

int64_t AllPairsToOwners::Classify(int worker, int slot, int32_t begin, int32_t end) {
  Block& block = blocks_[static_cast<size_t>(slot)];
  const int32_t n = rows_.points().count;
  if (masked_) return ClassifyMasks(worker, slot, begin, end);
  const int32_t codes = codes_;
  std::fill(block.counts.begin(), block.counts.end(), 0);
  int32_t* classes = block.classes.get();
  int64_t* copies[kCopies];
  for (int32_t c = 0; c < kCopies; ++c) copies[c] = block.counts.data() + c * codes;
  for (int32_t i = begin; i < end; ++i) {
    const int32_t pairs = rows_.Classify(i, classes);
    int32_t t = 0;
    for (; t + kCopies <= pairs; t += kCopies) {
      for (int32_t c = 0; c < kCopies; ++c) copies[c][classes[t + c]] += 1;
    }
    for (; t < pairs; ++t) copies[0][classes[t]] += 1;
    classes += pairs;
  }
  // Each class's partners after those of the classes before it, in pair order.
  int32_t next[kMaxSortedCodes];
  int32_t start = 0;
  for (int32_t k = 0; k < codes; ++k) {
    block.starts[static_cast<size_t>(k)] = start;
    next[k] = start;
    for (int32_t c = 0; c < kCopies; ++c) start += static_cast<int32_t>(copies[c][k]);
  }
  block.rowEnds.resize(static_cast<size_t>(end - begin) * static_cast<size_t>(codes));
  classes = block.classes.get();
  int32_t* partners = block.partners.get();
  for (int32_t i = begin; i < end; ++i) {
    const int32_t pairs = static_cast<int32_t>(RowPairs(n, i));
    for (int32_t t = 0; t < pairs; ++t) partners[next[classes[t]]++] = i + 1 + t;
    std::copy_n(next, codes, block.rowEnds.data() + static_cast<size_t>(i - begin) * codes);
    classes += pairs;
  }
  return PairsOfRows(n, begin, end);
}

// Each row's classes as bytes, kRowChunk pairs at a time, turned into
// the masks of every class.
int64_t AllPairsToOwners::ClassifyMasks(int worker, int slot, int32_t begin, int32_t end) {
  Block& block = blocks_[static_cast<size_t>(slot)];
  const PairPoints& points = rows_.points();
  const int32_t n = points.count;
  const int32_t classes = rows_.classCount();
  int64_t words = 0;
  for (int32_t i = begin; i < end; ++i) words += MaskWords(RowPairs(n, i));
  block.words = words;
  const size_t needed = static_cast<size_t>(words) * static_cast<size_t>(classes);
  if (block.masks.size() < needed) block.masks.resize(needed);
  uint8_t* bytes = rowBytes_[static_cast<size_t>(worker)].get();
  uint64_t* masks = block.masks.data();
  for (int32_t i = begin; i < end; ++i) {
    const int32_t pairs = static_cast<int32_t>(RowPairs(n, i));
    for (int32_t from = 0; from < pairs; from += kRowChunk) {
      const int32_t chunk = std::min(kRowChunk, pairs - from);
      const int32_t j = i + 1 + from;
      ClassifyPairBytes(points.x[i], points.y[i], points.x + j, points.y + j, chunk, rows_.rule(),
                        bytes);
      MasksOfBytes(bytes, chunk, classes, masks, words);
      masks += MaskWords(chunk);
    }
  }
  return PairsOfRows(n, begin, end);
}

// Per class of the owner, the rows in turn: each row's partners of the
// class picked from its masks, counted and, with one group and no value
// missing, added with the class's sums in a register; otherwise added as
// entries, which count them.
void AllPairsToOwners::AccumulateMasks(int owner, int slot, int32_t begin, int32_t end) const {
  const Block& block = blocks_[static_cast<size_t>(slot)];
  PointValues values = ValuesOf(rows_.points());
  values.kept = kept_;
  const ClassSums sums = sums_.Of(owner);
  const int32_t n = rows_.points().count;
  const int32_t lanes = values.lanes;
  const int32_t stride = StrideOf(values);
  const int32_t groups = GroupsOf(lanes);
  const bool inRegister = counted_ && lanes == kLanesPerGroup;
  const std::vector<int32_t>& mine = sums_.owners().ClassesOf(owner);
  int32_t at[kRowChunk + 16];
  PairEntry picked[kRowChunk];
  for (size_t number = 0; number < mine.size(); ++number) {
    const int32_t k = mine[number];
    const uint64_t* masks = block.masks.data() + static_cast<int64_t>(k) * block.words;
    int64_t found = 0;
    for (int32_t i = begin; i < end; ++i) {
      const int32_t pairs = static_cast<int32_t>(RowPairs(n, i));
      const double* row = values.values + int64_t{i} * stride;
      for (int32_t from = 0; from < pairs; from += kRowChunk) {
        const int32_t chunk = std::min(kRowChunk, pairs - from);
        const int32_t count = PartnersOfMasks(masks, chunk, i + 1 + from, at);
        masks += MaskWords(chunk);
        if (count == 0) continue;
        if (inRegister) {
          AccumulateOneClass(row, values, at, count, sums.sums + int64_t(number) * lanes);
          found += count;
          continue;
        }
        for (int32_t t = 0; t < count; ++t) picked[t] = {at[t], static_cast<int32_t>(number)};
        AccumulateEntries(
            row, values.present != nullptr ? values.present + int64_t{i} * groups : nullptr, values,
            picked, count, sums);
      }
    }
    if (inRegister) sums.counts[number] += found;
  }
}

void AllPairsToOwners::Accumulate(int owner, int slot, int32_t begin, int32_t end) {
  if (masked_) {
    AccumulateMasks(owner, slot, begin, end);
    return;
  }
  const Block& block = blocks_[static_cast<size_t>(slot)];
  const ClassOwners& owners = sums_.owners();
  const PointValues values = ValuesOf(rows_.points());
  ClassSums sums = sums_.Of(owner);
  if (counted_) {
    AddOwnedCounts(owners, owner, block.counts.data(), rows_.classCount(), codes_, kCopies,
                   sums.counts);
    sums.counts = nullptr;
  }
  const bool inRegister =
      sums.counts == nullptr && sums.patterns == nullptr && values.lanes == kLanesPerGroup;
  const int32_t groups = GroupsOf(values.lanes);
  const std::vector<int32_t>& mine = owners.ClassesOf(owner);
  std::vector<PairEntry> picked;
  for (size_t number = 0; number < mine.size(); ++number) {
    const int32_t k = mine[number];
    int32_t first = block.starts[static_cast<size_t>(k)];
    for (int32_t i = begin; i < end; ++i) {
      const int32_t last = block.rowEnds[static_cast<size_t>(i - begin) * codes_ + k];
      const int32_t count = last - first;
      if (count == 0) continue;
      const int32_t* at = block.partners.get() + first;
      const double* row = values.values + int64_t{i} * values.lanes;
      if (inRegister) {
        AccumulateOneClass(row, values, at, count, sums.sums + int64_t(number) * values.lanes);
      } else {
        picked.resize(static_cast<size_t>(count));
        for (int32_t t = 0; t < count; ++t) picked[t] = {at[t], static_cast<int32_t>(number)};
        AccumulateEntries(
            row, values.present != nullptr ? values.present + int64_t{i} * groups : nullptr, values,
            picked.data(), count, sums);
      }
      first = last;
    }
  }
}
