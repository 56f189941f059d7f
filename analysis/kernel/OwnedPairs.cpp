/*
 * Adds one owner's share of a row's pairs to its sums, under the owner's own class numbers.
 * Partners already listed for one class come in through AddClass, while AddEntries has to filter a
 * mixed run. Both pass their pairs on in the order given, so each class's additions keep their
 * sequence.
 */
#include "analysis/kernel/OwnedPairs.h"

#include <algorithm>

namespace {

// Pairs are picked this many at a time, so that they stay in the first-
// level cache between picking and adding.
constexpr int32_t kChunk = 1024;

}  // namespace

OwnedPairs::OwnedPairs(const ClassOwners& owners, int owner, const PointValues& partners,
                       const ClassSums& sums)
    : owners_(owners), owner_(owner), partners_(partners), sums_(sums) {
  // The register loop holds a single group and neither counts pairs nor records presence, so a
  // count array, a pattern array or a second group rules it out.
  inRegister_ =
      sums.counts == nullptr && sums.patterns == nullptr && partners.lanes == kLanesPerGroup;
}

void OwnedPairs::AddClass(const double* row, const uint8_t* rowPresent, const int32_t* at,
                          int32_t count, int32_t number) const {
  if (inRegister_) {
    if (count > 0) {
      AccumulateOneClass(row, partners_, at, count, sums_.sums + int64_t{number} * partners_.lanes);
    }
    return;
  }
  PairEntry picked[kChunk];
  for (int32_t from = 0; from < count; from += kChunk) {
    const int32_t chunk = std::min(kChunk, count - from);
    for (int32_t t = 0; t < chunk; ++t) picked[t] = {at[from + t], number};
    AccumulateEntries(row, rowPresent, partners_, picked, chunk, sums_);
  }
}

void OwnedPairs::AddEntries(const double* row, const uint8_t* rowPresent, const PairEntry* entries,
                            int32_t count) const {
  // A sole owner's entries keep their run classes as indices, so its sums must be laid out by run
  // class.
  if (owners_.count() == 1) {
    AccumulateEntries(row, rowPresent, partners_, entries, count, sums_);
    return;
  }
  for (int32_t from = 0; from < count; from += kChunk) {
    const int32_t chunk = std::min(kChunk, count - from);
    PairEntry picked[kChunk];
    int32_t kept = 0;
    for (int32_t t = 0; t < chunk; ++t) {
      const PairEntry& entry = entries[from + t];
      // Written before ownership is known: kept advances only for an owned class, otherwise the
      // next entry overwrites this one. As kept never exceeds t, picked cannot overflow.
      picked[kept] = {entry.p, owners_.NumberOf(entry.k)};
      kept += owners_.OwnerOf(entry.k) == owner_;
    }
    if (kept > 0) AccumulateEntries(row, rowPresent, partners_, picked, kept, sums_);
  }
}

void AddOwnedCounts(const ClassOwners& owners, int owner, const int64_t* counted, int32_t classes,
                    int32_t stride, int32_t copies, int64_t* counts) {
  for (int32_t k = 0; k < classes; ++k) {
    if (owners.OwnerOf(k) != owner) continue;
    int64_t pairs = 0;
    // With stride 10 and two copies, class 3 adds counted[3] and counted[13].
    for (int32_t c = 0; c < copies; ++c) pairs += counted[static_cast<int64_t>(c) * stride + k];
    counts[owners.NumberOf(k)] += pairs;
  }
}
