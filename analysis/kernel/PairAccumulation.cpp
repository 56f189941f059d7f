#include "analysis/kernel/PairAccumulation.h"

#include <cstring>

#include "analysis/kernel/VectorUnits.h"

namespace {

// The lanes of one group added lane by lane; each lane is its own sum, so
// this is the same sequence of additions as kLanesPerGroup scalar sums.
// Loaded and stored with memcpy: the arrays are only aligned for double.
typedef double GroupLanes __attribute__((vector_size(kLanesPerGroup * sizeof(double))));

// The lanes of a group a point keeps where values have lanes dropped.
typedef int64_t GroupMask __attribute__((vector_size(kLanesPerGroup * sizeof(int64_t))));
inline void KeptLanes(GroupMask& mask, int32_t kept) {
  static_assert(kLanesPerGroup == 4, "one lane number per lane");
  const GroupMask lane = {0, 1, 2, 3};
  mask = lane < kept;
}

// Through a reference: returning the vector by value changes the calling
// convention between the vector units the file is compiled for.
inline void LoadGroup(GroupLanes& lanes, const double* values) {
  std::memcpy(&lanes, values, sizeof lanes);
}

// Adds one pair's squared differences of one group to `sums`. Where values
// may be missing (NaN), the difference of a pair with a missing value is
// NaN; it is replaced by 0, whose square adds nothing to a sum (the sums are
// never -0). Every other pair adds exactly what it adds without missing values.
template <bool kMissing>
inline void AddGroup(const GroupLanes& a, const double* vj, double* sums) {
  GroupLanes b, sum;
  LoadGroup(b, vj);
  LoadGroup(sum, sums);
  GroupLanes e = a - b;
  // NOLINTNEXTLINE(misc-redundant-expression): e == e is false for the NaN of a missing value.
  if constexpr (kMissing) e = e == e ? e : GroupLanes{};
  sum += e * e;
  std::memcpy(sums, &sum, sizeof sum);
}

// AddGroup without missing values for values with lanes dropped: the lanes
// `kept` leaves out add 0, as they would with their own values, 0 in both points.
inline void AddKeptLanes(const GroupLanes& a, const double* vj, const GroupMask& kept,
                         double* sums) {
  GroupLanes b, sum;
  LoadGroup(b, vj);
  LoadGroup(sum, sums);
  GroupLanes e = a - b;
  e = kept ? e : GroupLanes{};
  sum += e * e;
  std::memcpy(sums, &sum, sizeof sum);
}

// The partners of a row of the all-pairs loop: the points i + 1 + t in
// order, their classes at classes[t].
struct FollowingPartners {
  int32_t first;  // i + 1
  const int32_t* classes;
  int64_t PointOf(int32_t t) const { return first + t; }
  int64_t ClassOf(int32_t t) const { return classes[t]; }
  void FetchAhead(const double*, int32_t, int32_t, int32_t) const {}
};

// The partners listed in entries. They come from all over the value array:
// their values are asked for this many entries ahead, so that their fetches
// overlap.
constexpr int32_t kFetchAhead = 64;

struct ListedPartners {
  const PairEntry* entries;
  int64_t PointOf(int32_t t) const { return entries[t].p; }
  int64_t ClassOf(int32_t t) const { return entries[t].k; }
  void FetchAhead(const double* values, int32_t stride, int32_t t, int32_t count) const {
    if (t + kFetchAhead < count) {
      __builtin_prefetch(values + static_cast<int64_t>(entries[t + kFetchAhead].p) * stride);
    }
  }
};

// Adds the pairs of the point whose values start at `row` (its presence
// bits at `rowPresent`) with the `count` partners of `pairs`, in that order.
// Without missing values it counts the pairs per class; with them it counts
// instead, per class and group, the pairs by presence pattern: one scalar
// addition per pair and group, as cheap as the plain count. kLanes is the
// lane count when known at compile time, else 0. Without kCount the pairs
// are not counted here (their count is the caller's). With kDropped the
// values have lanes dropped: a group read from a point's values holds the
// next point's values in the dropped lanes, whose differences are taken as
// 0, as the dropped lanes' own would be.
template <bool kMissing, int32_t kLanes, typename Partners, bool kCount = true,
          bool kDropped = false>
__attribute__((always_inline)) inline void AddPairs(const double* row, const uint8_t* rowPresent,
                                                    const PointValues& partners,
                                                    const Partners& pairs, int32_t count,
                                                    const ClassSums& out) {
  static_assert(!kDropped || (!kMissing && kLanes == kLanesPerGroup));
  const int32_t lanes = kLanes != 0 ? kLanes : partners.lanes;
  const int32_t stride = kDropped ? partners.kept : lanes;
  GroupMask kept;
  KeptLanes(kept, kDropped ? partners.kept : kLanesPerGroup);
  const int32_t groups = GroupsOf(lanes);
  const int32_t patternsPerClass = PatternsPerClass(lanes);
  const double* values = partners.values;
  const uint8_t* present = partners.present;
  int64_t* counts = out.counts;
  double* sums = out.sums;
  int64_t* patterns = out.patterns;
  // With one group the row's values and presence are read once: the
  // compiler cannot tell that the additions leave them alone.
  const bool oneGroup = kLanes == kLanesPerGroup;
  GroupLanes rowGroup;
  LoadGroup(rowGroup, row);
  const unsigned rowBits = kMissing ? rowPresent[0] : 0;
  for (int32_t t = 0; t < count; ++t) {
    pairs.FetchAhead(values, stride, t, count);
    const int64_t k = pairs.ClassOf(t);
    const int64_t j = pairs.PointOf(t);
    const double* vj = values + j * stride;
    if constexpr (!kMissing && kCount) counts[k] += 1;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t lane = g * kLanesPerGroup;
      if constexpr (kMissing) {
        const unsigned bits = oneGroup ? rowBits : rowPresent[g];
        patterns[k * patternsPerClass + g * kPresencePatterns + (bits & present[j * groups + g])] +=
            1;
      }
      GroupLanes a = rowGroup;
      if (!oneGroup) LoadGroup(a, row + lane);
      if constexpr (kDropped) {
        AddKeptLanes(a, vj, kept, sums + k * lanes);
      } else {
        AddGroup<kMissing>(a, vj + lane, sums + k * lanes + lane);
      }
    }
  }
}

// The four ways of AddPairs, with and without missing values, for one group
// and for any number.
template <typename Partners>
__attribute__((always_inline)) inline void AddPairsAnyWay(const double* row,
                                                          const uint8_t* rowPresent,
                                                          const PointValues& partners,
                                                          const Partners& pairs, int32_t count,
                                                          const ClassSums& out) {
  const bool oneGroup = partners.lanes == kLanesPerGroup;
  if (out.patterns != nullptr) {
    if (oneGroup) {
      AddPairs<true, kLanesPerGroup>(row, rowPresent, partners, pairs, count, out);
    } else {
      AddPairs<true, 0>(row, rowPresent, partners, pairs, count, out);
    }
  } else if (out.counts == nullptr) {
    if (oneGroup) {
      AddPairs<false, kLanesPerGroup, Partners, false>(row, rowPresent, partners, pairs, count,
                                                       out);
    } else {
      AddPairs<false, 0, Partners, false>(row, rowPresent, partners, pairs, count, out);
    }
  } else if (oneGroup) {
    AddPairs<false, kLanesPerGroup>(row, rowPresent, partners, pairs, count, out);
  } else {
    AddPairs<false, 0>(row, rowPresent, partners, pairs, count, out);
  }
}

__attribute__((always_inline)) inline void AccumulateFollowingLoopBody(
    const PointValues& points, int32_t i, int32_t firstPartner, int32_t count,
    const int32_t* classes, const ClassSums& out) {
  const double* row = points.values + static_cast<int64_t>(i) * points.lanes;
  const uint8_t* rowPresent =
      points.present != nullptr ? points.present + static_cast<int64_t>(i) * GroupsOf(points.lanes)
                                : nullptr;
  AddPairsAnyWay(row, rowPresent, points, FollowingPartners{firstPartner, classes}, count, out);
}

// AVX-512 adds nothing here: a group is one AVX2 vector.
DALK_UNIT_LOOPS(kAvx2, void, AccumulateFollowingLoop,
                (const PointValues& points, int32_t i, int32_t firstPartner, int32_t count,
                 const int32_t* classes, const ClassSums& out),
                (points, i, firstPartner, count, classes, out))

__attribute__((always_inline)) inline void AccumulateEntriesLoopBody(
    const double* row, const uint8_t* rowPresent, const PointValues& partners,
    const PairEntry* entries, int32_t count, const ClassSums& out) {
  if (partners.kept != 0) {
    if (out.counts == nullptr) {
      AddPairs<false, kLanesPerGroup, ListedPartners, false, true>(
          row, rowPresent, partners, ListedPartners{entries}, count, out);
    } else {
      AddPairs<false, kLanesPerGroup, ListedPartners, true, true>(
          row, rowPresent, partners, ListedPartners{entries}, count, out);
    }
    return;
  }
  AddPairsAnyWay(row, rowPresent, partners, ListedPartners{entries}, count, out);
}

DALK_UNIT_LOOPS(kAvx2, void, AccumulateEntriesLoop,
                (const double* row, const uint8_t* rowPresent, const PointValues& partners,
                 const PairEntry* entries, int32_t count, const ClassSums& out),
                (row, rowPresent, partners, entries, count, out))

// The sums of one class of one group in a register; with lanes dropped the
// dropped lanes add 0, as their own values would.
__attribute__((always_inline)) inline void AccumulateOneClassLoopBody(const double* row,
                                                                      const PointValues& partners,
                                                                      const int32_t* at,
                                                                      int32_t count,
                                                                      double* classSums) {
  const int32_t stride = partners.kept != 0 ? partners.kept : partners.lanes;
  GroupMask kept;
  KeptLanes(kept, partners.kept != 0 ? partners.kept : kLanesPerGroup);
  const double* values = partners.values;
  GroupLanes a, sum;
  LoadGroup(a, row);
  LoadGroup(sum, classSums);
  for (int32_t t = 0; t < count; ++t) {
    if (t + kFetchAhead < count) {
      __builtin_prefetch(values + static_cast<int64_t>(at[t + kFetchAhead]) * stride);
    }
    GroupLanes b;
    LoadGroup(b, values + static_cast<int64_t>(at[t]) * stride);
    GroupLanes e = a - b;
    e = kept ? e : GroupLanes{};
    sum += e * e;
  }
  std::memcpy(classSums, &sum, sizeof sum);
}

DALK_UNIT_LOOPS(kAvx2, void, AccumulateOneClassLoop,
                (const double* row, const PointValues& partners, const int32_t* at, int32_t count,
                 double* classSums),
                (row, partners, at, count, classSums))

}  // namespace

void AccumulateOneClass(const double* row, const PointValues& partners, const int32_t* at,
                        int32_t count, double* classSums) {
  AccumulateOneClassLoop(row, partners, at, count, classSums);
}

void AccumulateRow(const PointValues& points, int32_t n, int32_t i, const int32_t* classes,
                   const ClassSums& out) {
  AccumulateFollowingLoop(points, i, i + 1, n - i - 1, classes, out);
}

void AccumulateFollowing(const PointValues& points, int32_t i, int32_t firstPartner, int32_t count,
                         const int32_t* classes, const ClassSums& out) {
  AccumulateFollowingLoop(points, i, firstPartner, count, classes, out);
}

void AccumulateEntries(const double* row, const uint8_t* rowPresent, const PointValues& partners,
                       const PairEntry* entries, int32_t count, const ClassSums& out) {
  AccumulateEntriesLoop(row, rowPresent, partners, entries, count, out);
}

void SettlePatterns(const int64_t* patterns, int64_t slots, int32_t lanes, int64_t* counts,
                    int64_t* valuePairs) {
  const int32_t groups = GroupsOf(lanes);
  for (int64_t k = 0; k < slots; ++k) {
    for (int32_t g = 0; g < groups; ++g) {
      const int64_t* byPattern = patterns + k * PatternsPerClass(lanes) + g * kPresencePatterns;
      int64_t lanePairs[kLanesPerGroup] = {};
      int64_t pairs = 0;
      for (int32_t pattern = 0; pattern < kPresencePatterns; ++pattern) {
        pairs += byPattern[pattern];
        for (int32_t l = 0; l < kLanesPerGroup; ++l) {
          if (pattern & PresenceBit(l)) lanePairs[l] += byPattern[pattern];
        }
      }
      if (pairs == 0) continue;
      if (g == 0) counts[k] += pairs;
      for (int32_t l = 0; l < kLanesPerGroup; ++l) {
        valuePairs[k * lanes + g * kLanesPerGroup + l] += lanePairs[l];
      }
    }
  }
}
