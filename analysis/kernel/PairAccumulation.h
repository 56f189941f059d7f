// Adding classified pairs to their classes: per class the pair count and, per
// property, the sum of the squared differences, each class's pairs added one
// after the other in the order they are handed over, as the plain loop does.
#pragma once

#include <cstdint>

#include "analysis/kernel/LaneLayout.h"
#include "analysis/kernel/SemivariogramKernel.h"

// Where the pairs are added up, class-major, laid out as LaneLayout.h says.
struct ClassSums {
  // Pairs per class; untouched when `patterns` is given, and null where the
  // caller counts the pairs itself (AccumulateEntries only).
  int64_t* counts = nullptr;
  double* sums = nullptr;  // squared differences of lane p in class k at k * lanes + p
  // When values may be missing: per class and group, the pairs by the
  // pattern of lanes whose values are numbers in both points, group g of
  // class k from k * PatternsPerClass(lanes) + g * kPresencePatterns. Null
  // when no value is missing.
  int64_t* patterns = nullptr;
};

// A pair handed over explicitly: the row's partner at position `p` of the
// value array the caller names, and its class `k` in the caller's ClassSums.
struct PairEntry {
  int32_t p;
  int32_t k;
};

// The values of the points, point-major with `lanes` values each; a missing
// value is NaN. `present` (null when no value is missing) holds per point
// and group the presence bits of its lanes, group g of point i at
// i * GroupsOf(lanes) + g.
struct PointValues {
  const double* values = nullptr;
  const uint8_t* present = nullptr;
  int32_t lanes = 0;
  // When not 0: the points' values with their unused lanes dropped
  // (UnusedLanes.h), `kept` lanes each, the dropped ones 0 in every point.
  // Only for one group and no value missing.
  int32_t kept = 0;
};

// The doubles from one point's values to the next.
inline int32_t StrideOf(const PointValues& values) {
  return values.kept != 0 ? values.kept : values.lanes;
}

// The values of the kernel's points.
inline PointValues ValuesOf(const PairPoints& points) {
  PointValues values;
  values.values = points.values;
  values.present = points.present;
  values.lanes = points.lanes;
  return values;
}

// Adds the pairs (i, j), j = i + 1 .. n - 1, in j order, j's class at
// classes[j - i - 1] (classes from K on collect the pairs without class).
// With out.patterns null no value may be missing.
void AccumulateRow(const PointValues& points, int32_t n, int32_t i, const int32_t* classes,
                   const ClassSums& out);

// Adds the pairs (i, j), j = firstPartner .. firstPartner + count - 1, in j
// order, j's class at classes[j - firstPartner]: a part of a row.
void AccumulateFollowing(const PointValues& points, int32_t i, int32_t firstPartner, int32_t count,
                         const int32_t* classes, const ClassSums& out);

// Adds the pairs of the point whose values start at `row` (its presence bits
// at `rowPresent`, null when no value is missing) with the `count` partners
// of `entries`, in that order; a partner's values are those at position p of
// `partners`. Where `partners` has lanes dropped, so has `row`.
void AccumulateEntries(const double* row, const uint8_t* rowPresent, const PointValues& partners,
                       const PairEntry* entries, int32_t count, const ClassSums& out);

// Adds the pairs of the point whose values start at `row` with the `count`
// partners at positions at[t] of `partners`, in that order, all of the one
// class whose sums start at `classSums`: one group of lanes, no value
// missing, the pairs not counted. The class's sums stay in a register from
// the first pair to the last: the same additions in the same order as
// AccumulateEntries.
void AccumulateOneClass(const double* row, const PointValues& partners, const int32_t* at,
                        int32_t count, double* classSums);

// Adds the pattern counts of `slots` class entries to the pairs per class
// (every pattern of group 0) and per class and lane (the patterns with the
// lane's PresenceBit).
void SettlePatterns(const int64_t* patterns, int64_t slots, int32_t lanes, int64_t* counts,
                    int64_t* valuePairs);
