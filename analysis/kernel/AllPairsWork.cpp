#include "analysis/kernel/AllPairsWork.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "analysis/kernel/OwnedPairs.h"
#include "analysis/kernel/PairClasses.h"
#include "analysis/kernel/VectorClones.h"

AllPairsRows::AllPairsRows(const PairPoints& points, const LagRule& rule, int64_t blockWork)
    : points_(points), rule_(rule), blockWork_(blockWork) {}

// Rows are added until the block holds blockWork pairs or the rows run out.
int32_t AllPairsRows::BlockEnd(int32_t begin) const {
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
    classes += RowPairs(points.count, i);
  }
}

namespace {

// The copies of a block's counts, which successive pairs take in turn, so
// that pairs of one class do not each wait for the addition before.
constexpr int32_t kCopies = 4;

// Room after each class's partners in a block for a vector store's overrun.
constexpr int32_t kClassRoom = 16;

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The partners first + t of `count` pairs put at next[their class] on,
// each class's in order, sixteen at a time: per class its partners moved
// together in a register and stored whole (each class has room for 16 more
// after its own). The pairs without class (from `classes` on) are left
// out. A scalar loop through next[] waits on its own stores.
__attribute__((target("avx512f,avx512vl"))) void SortByClassAvx512(const int32_t* k,
                                                                   int32_t count, int32_t first,
                                                                   int32_t classes,
                                                                   int32_t* partners,
                                                                   int32_t* next) {
  const __m512i step = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int32_t t = 0; t < count; t += 16) {
    const int32_t left = count - t;
    const __mmask16 lanes =
        left >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << left) - 1);
    const __m512i kinds = _mm512_maskz_loadu_epi32(lanes, k + t);
    const __m512i p = _mm512_add_epi32(_mm512_set1_epi32(first + t), step);
    for (int32_t c = 0; c < classes; ++c) {
      const __mmask16 mine = _mm512_mask_cmpeq_epi32_mask(lanes, kinds, _mm512_set1_epi32(c));
      _mm512_storeu_si512(partners + next[c], _mm512_maskz_compress_epi32(mine, p));
      next[c] += __builtin_popcount(mine);
    }
  }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

AllPairsToOwners::AllPairsToOwners(const PairPoints& points, const LagRule& rule,
                                   const OwnerSums& sums, const ThreadPlan& plan, int64_t blockWork)
    : rows_(points, rule, blockWork),
      sums_(sums),
      counted_(points.present == nullptr),
      codes_(rule.classes + NoClassSlots(rule.classes)),
      blocks_(static_cast<size_t>(plan.slots)) {
  for (Block& block : blocks_) {
    // A block holds fewer than blockWork pairs before its last row.
    const size_t pairs = static_cast<size_t>(blockWork + points.count);
    block.classes.reset(new int32_t[pairs]);
    block.partners.reset(new int32_t[pairs + static_cast<size_t>(codes_) * kClassRoom]);
    block.counts.resize(static_cast<size_t>(kCopies * codes_));
    block.starts.resize(static_cast<size_t>(codes_));
  }
}

int64_t AllPairsToOwners::Classify(int, int slot, int32_t begin, int32_t end) {
  Block& block = blocks_[static_cast<size_t>(slot)];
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
    start += kClassRoom;
  }
  block.rowEnds.resize(static_cast<size_t>(end - begin) * static_cast<size_t>(codes));
  classes = block.classes.get();
  int32_t* partners = block.partners.get();
  const int32_t n = rows_.points().count;
  const bool vector = KernelVectorUnit() == VectorUnit::kAvx512 && rows_.classCount() <= 32;
  for (int32_t i = begin; i < end; ++i) {
    const int32_t pairs = static_cast<int32_t>(RowPairs(n, i));
#if defined(__x86_64__)
    if (vector) {
      SortByClassAvx512(classes, pairs, i + 1, rows_.classCount(), partners, next);
    } else
#endif
    {
      for (int32_t t = 0; t < pairs; ++t) partners[next[classes[t]]++] = i + 1 + t;
    }
    std::copy_n(next, codes, block.rowEnds.data() + static_cast<size_t>(i - begin) * codes);
    classes += pairs;
  }
  return PairsOfRows(n, begin, end);
}

void AllPairsToOwners::Accumulate(int owner, int slot, int32_t begin, int32_t end) {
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
        AccumulateEntries(row,
                          values.present != nullptr ? values.present + int64_t{i} * groups : nullptr,
                          values, picked.data(), count, sums);
      }
      first = last;
    }
  }
}
