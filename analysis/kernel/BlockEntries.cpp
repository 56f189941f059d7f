#include "analysis/kernel/BlockEntries.h"

#include <algorithm>
#include <cstddef>

#include "analysis/kernel/VectorClones.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A block's counts per class are kept in this many copies, which a row's
// entries take in turn, so that entries of one class in a row do not each
// wait for the addition before.
constexpr int32_t kCountCopies = 4;

// Appends the entries of `pairs` whose class belongs to `owner` to `out`,
// with the owner's number of the class; returns how many. One by one, on
// any processor.
int32_t OwnersEntriesOneByOne(const ClassOwners& owners, int owner, const PairEntry* pairs,
                              int32_t count, PairEntry* out) {
  int32_t kept = 0;
  for (int32_t t = 0; t < count; ++t) {
    out[kept] = {pairs[t].p, owners.NumberOf(pairs[t].k)};
    kept += owners.OwnerOf(pairs[t].k) == owner;
  }
  return kept;
}

#if defined(__x86_64__)

// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Eight entries at a time, each one 64-bit lane (position low, class high):
// the class's owner bits shifted out, the owner's entries compressed into a
// register and stored whole. `out` has room for 8 entries beyond them.
__attribute__((target("avx512f,avx512vl"))) int32_t OwnersEntriesAvx512(
    const ClassOwners& owners, int owner, const PairEntry* pairs, int32_t count, PairEntry* out) {
  const int shift = owners.shift();
  const __m512i ownerBits = _mm512_set1_epi64(int64_t{owners.count() - 1} << 32);
  const __m512i ownerValue = _mm512_set1_epi64(int64_t{owner} << 32);
  const __m512i positions = _mm512_set1_epi64(0xFFFFFFFF);
  int32_t kept = 0;
  int32_t t = 0;
  for (; t + 8 <= count; t += 8) {
    const __m512i entries = _mm512_loadu_si512(pairs + t);
    const __mmask8 owned =
        _mm512_cmpeq_epi64_mask(_mm512_and_si512(entries, ownerBits), ownerValue);
    // Classes are not negative: shifting the whole lane moves only the class.
    const __m512i numbered = _mm512_or_si512(
        _mm512_and_si512(entries, positions),
        _mm512_andnot_si512(positions, _mm512_srli_epi64(entries, static_cast<unsigned>(shift))));
    _mm512_storeu_si512(out + kept, _mm512_maskz_compress_epi64(owned, numbered));
    kept += __builtin_popcount(owned);
  }
  return kept + OwnersEntriesOneByOne(owners, owner, pairs + t, count - t, out + kept);
}
#pragma GCC diagnostic pop

int32_t OwnersEntries(const ClassOwners& owners, int owner, const PairEntry* pairs, int32_t count,
                      PairEntry* out) {
  if (HasAvx512()) return OwnersEntriesAvx512(owners, owner, pairs, count, out);
  return OwnersEntriesOneByOne(owners, owner, pairs, count, out);
}

#else

int32_t OwnersEntries(const ClassOwners& owners, int owner, const PairEntry* pairs, int32_t count,
                      PairEntry* out) {
  return OwnersEntriesOneByOne(owners, owner, pairs, count, out);
}

#endif

}  // namespace

BlockEntries::BlockEntries(int owners)
    : classOwners_(owners), owners_(static_cast<size_t>(owners)) {}

void BlockEntries::CountClasses(int32_t classes) {
  countedClasses_ = classes;
  classCounts_.assign(static_cast<size_t>(kCountCopies) * static_cast<size_t>(classes), 0);
}

void BlockEntries::CountRow(const Owner& owner, int32_t count) {
  if (classCounts_.empty()) return;
  const PairEntry* entries = owner.entries.data() + owner.size - count;
  int64_t* copies[kCountCopies];
  for (int32_t c = 0; c < kCountCopies; ++c) {
    copies[c] = classCounts_.data() + static_cast<ptrdiff_t>(c) * countedClasses_;
  }
  int32_t t = 0;
  for (; t + kCountCopies <= count; t += kCountCopies) {
    for (int32_t c = 0; c < kCountCopies; ++c) copies[c][entries[t + c].k] += 1;
  }
  for (; t < count; ++t) copies[0][entries[t].k] += 1;
}

void BlockEntries::Start(int32_t begin) {
  begin_ = begin;
  std::fill(classCounts_.begin(), classCounts_.end(), 0);
  for (Owner& owner : owners_) {
    owner.size = 0;
    owner.rowEnds.clear();
  }
}

void BlockEntries::AddRow(const PairEntry* pairs, int32_t count) {
  for (size_t g = 0; g < owners_.size(); ++g) {
    Owner& owner = owners_[g];
    // Room for every pair and the vector loop's overrun; grown by doubling.
    const size_t needed = static_cast<size_t>(owner.size) + static_cast<size_t>(count) + 8;
    if (owner.entries.size() < needed) {
      owner.entries.resize(std::max(needed, 2 * owner.entries.size()));
    }
    PairEntry* out = owner.entries.data() + owner.size;
    if (owners_.size() == 1) {
      std::copy_n(pairs, count, out);
      owner.size += count;
      CountRow(owner, count);
    } else {
      owner.size += OwnersEntries(classOwners_, static_cast<int>(g), pairs, count, out);
    }
    owner.rowEnds.push_back(owner.size);
  }
}

PairEntry* BlockEntries::RoomForRow(size_t entries) {
  Owner& owner = owners_.front();
  const size_t needed = static_cast<size_t>(owner.size) + entries;
  if (owner.entries.size() < needed) {
    owner.entries.resize(std::max(needed, 2 * owner.entries.size()));
  }
  return owner.entries.data() + owner.size;
}

void BlockEntries::AddWrittenRow(int32_t count) {
  Owner& owner = owners_.front();
  owner.size += count;
  CountRow(owner, count);
  owner.rowEnds.push_back(owner.size);
}

void BlockEntries::Accumulate(int owner, const PointValues& rows, const PointValues& partners,
                              const ClassSums& classSums, const int32_t* rowPositions) const {
  const Owner& lists = owners_[static_cast<size_t>(owner)];
  ClassSums sums = classSums;
  if (!classCounts_.empty()) {
    for (size_t at = 0; at < classCounts_.size(); ++at) {
      sums.counts[static_cast<int32_t>(at) % countedClasses_] += classCounts_[at];
    }
    sums.counts = nullptr;
  }
  const int32_t groups = GroupsOf(rows.lanes);
  int64_t first = 0;
  for (size_t r = 0; r < lists.rowEnds.size(); ++r) {
    const int64_t row = begin_ + static_cast<int64_t>(r);
    const int64_t i = rowPositions != nullptr ? rowPositions[row] : row;
    const int64_t end = lists.rowEnds[r];
    if (end > first) {
      AccumulateEntries(rows.values + i * StrideOf(rows),
                        rows.present != nullptr ? rows.present + i * groups : nullptr, partners,
                        lists.entries.data() + first, static_cast<int32_t>(end - first), sums);
    }
    first = end;
  }
}
