#include "analysis/kernel/PairAccumulation.h"

#include <cstring>

#include "analysis/kernel/VectorClones.h"

namespace {

// Four doubles added lane by lane; each lane is its own sum, so this is the
// same sequence of additions as four scalar sums. Loaded and stored with
// memcpy: the arrays are only aligned for double.
typedef double Lanes4 __attribute__((vector_size(32)));

// Adds one pair's squared differences of four lanes to `sums`.
inline void AddLanes(const Lanes4& a, const double* vj, double* sums) {
  Lanes4 b, sum;
  std::memcpy(&b, vj, sizeof b);
  std::memcpy(&sum, sums, sizeof sum);
  const Lanes4 e = a - b;
  sum += e * e;
  std::memcpy(sums, &sum, sizeof sum);
}

// As AddLanes, where values may be missing (NaN). The difference of a pair
// with a missing value is NaN; it is replaced by 0, whose square adds nothing
// to a sum (the sums are never -0). Every other pair adds exactly what
// AddLanes adds.
inline void AddLanesWithMissing(const Lanes4& a, const double* vj, double* sums) {
  Lanes4 b, sum;
  std::memcpy(&b, vj, sizeof b);
  std::memcpy(&sum, sums, sizeof sum);
  const Lanes4 difference = a - b;
  const Lanes4 e = difference == difference ? difference : Lanes4{};
  sum += e * e;
  std::memcpy(sums, &sum, sizeof sum);
}

// The four lanes from `row` against those at vj.
inline void AddLanesOf(const double* row, const double* vj, double* sums) {
  Lanes4 a;
  std::memcpy(&a, row, sizeof a);
  AddLanes(a, vj, sums);
}

inline void AddLanesOfWithMissing(const double* row, const double* vj, double* sums) {
  Lanes4 a;
  std::memcpy(&a, row, sizeof a);
  AddLanesWithMissing(a, vj, sums);
}

// The partners of entries come from all over the value array: their values
// are asked for this many entries ahead, so that their fetches overlap.
constexpr int32_t kFetchAhead = 32;

inline void FetchAhead(const double* values, int32_t lanes, const PairEntry* entries, int32_t t,
                       int32_t count) {
  if (t + kFetchAhead < count) {
    __builtin_prefetch(values + static_cast<int64_t>(entries[t + kFetchAhead].p) * lanes);
  }
}

DALK_VECTOR_CLONES("avx2", "default")
void AccumulateRowPlain(const double* values, int32_t lanes, int32_t n, int32_t i,
                        const int32_t* classes, int64_t* counts, double* sums) {
  const double* vi = values + static_cast<int64_t>(i) * lanes;
  const double* vj = vi + lanes;
  const int32_t pairs = n - i - 1;
  if (lanes == 4) {
    Lanes4 a;
    std::memcpy(&a, vi, sizeof a);
    for (int32_t t = 0; t < pairs; ++t, vj += 4) {
      const int64_t k = classes[t];
      counts[k] += 1;
      AddLanes(a, vj, sums + k * 4);
    }
    return;
  }
  for (int32_t t = 0; t < pairs; ++t, vj += lanes) {
    const int64_t k = classes[t];
    counts[k] += 1;
    for (int32_t q = 0; q < lanes; q += 4) AddLanesOf(vi + q, vj + q, sums + k * lanes + q);
  }
}

// Instead of the pairs per class it counts, per class and group of four
// lanes, the pairs by presence pattern: one scalar addition per pair and
// group, as cheap as the plain loop's count.
DALK_VECTOR_CLONES("avx2", "default")
void AccumulateRowWithMissing(const double* values, const uint8_t* present, int32_t lanes,
                              int32_t n, int32_t i, const int32_t* classes, double* sums,
                              int64_t* patterns) {
  const int32_t groups = lanes / 4;
  const double* vi = values + static_cast<int64_t>(i) * lanes;
  const double* vj = vi + lanes;
  const uint8_t* presentI = present + static_cast<int64_t>(i) * groups;
  const uint8_t* presentJ = presentI + groups;
  const int32_t pairs = n - i - 1;
  if (lanes == 4) {
    Lanes4 a;
    std::memcpy(&a, vi, sizeof a);
    const unsigned lanesOfI = presentI[0];
    for (int32_t t = 0; t < pairs; ++t, vj += 4) {
      const int64_t k = classes[t];
      patterns[k * 16 + (lanesOfI & presentJ[t])] += 1;
      AddLanesWithMissing(a, vj, sums + k * 4);
    }
    return;
  }
  for (int32_t t = 0; t < pairs; ++t, vj += lanes, presentJ += groups) {
    const int64_t k = classes[t];
    for (int32_t g = 0; g < groups; ++g) {
      patterns[(k * groups + g) * 16 + (presentI[g] & presentJ[g])] += 1;
      AddLanesOfWithMissing(vi + 4 * g, vj + 4 * g, sums + k * lanes + 4 * g);
    }
  }
}

DALK_VECTOR_CLONES("avx2", "default")
void AccumulateEntriesPlain(const double* vi, const double* values, int32_t lanes,
                            const PairEntry* entries, int32_t count, int64_t* counts,
                            double* sums) {
  if (lanes == 4) {
    Lanes4 a;
    std::memcpy(&a, vi, sizeof a);
    for (int32_t t = 0; t < count; ++t) {
      FetchAhead(values, 4, entries, t, count);
      const int64_t k = entries[t].k;
      counts[k] += 1;
      AddLanes(a, values + static_cast<int64_t>(entries[t].p) * 4, sums + k * 4);
    }
    return;
  }
  for (int32_t t = 0; t < count; ++t) {
    FetchAhead(values, lanes, entries, t, count);
    const int64_t k = entries[t].k;
    const double* vj = values + static_cast<int64_t>(entries[t].p) * lanes;
    counts[k] += 1;
    for (int32_t q = 0; q < lanes; q += 4) AddLanesOf(vi + q, vj + q, sums + k * lanes + q);
  }
}

DALK_VECTOR_CLONES("avx2", "default")
void AccumulateEntriesWithMissing(const double* vi, const uint8_t* presentI, const double* values,
                                  const uint8_t* present, int32_t lanes, const PairEntry* entries,
                                  int32_t count, double* sums, int64_t* patterns) {
  const int32_t groups = lanes / 4;
  for (int32_t t = 0; t < count; ++t) {
    FetchAhead(values, lanes, entries, t, count);
    const int64_t k = entries[t].k;
    const int64_t p = entries[t].p;
    const double* vj = values + p * lanes;
    const uint8_t* presentJ = present + p * groups;
    for (int32_t g = 0; g < groups; ++g) {
      patterns[(k * groups + g) * 16 + (presentI[g] & presentJ[g])] += 1;
      AddLanesOfWithMissing(vi + 4 * g, vj + 4 * g, sums + k * lanes + 4 * g);
    }
  }
}

}  // namespace

void AccumulateRow(const PointValues& points, int32_t n, int32_t i, const int32_t* classes,
                   const ClassSums& out) {
  if (out.patterns != nullptr) {
    AccumulateRowWithMissing(points.values, points.present, points.lanes, n, i, classes, out.sums,
                             out.patterns);
  } else {
    AccumulateRowPlain(points.values, points.lanes, n, i, classes, out.counts, out.sums);
  }
}

void AccumulateEntries(const double* row, const uint8_t* rowPresent, const PointValues& partners,
                       const PairEntry* entries, int32_t count, const ClassSums& out) {
  if (out.patterns != nullptr) {
    AccumulateEntriesWithMissing(row, rowPresent, partners.values, partners.present, partners.lanes,
                                 entries, count, out.sums, out.patterns);
  } else {
    AccumulateEntriesPlain(row, partners.values, partners.lanes, entries, count, out.counts,
                           out.sums);
  }
}

void SettlePatterns(const int64_t* patterns, int64_t slots, int32_t lanes, int64_t* counts,
                    int64_t* valuePairs) {
  const int32_t groups = lanes / 4;
  for (int64_t k = 0; k < slots; ++k) {
    for (int32_t g = 0; g < groups; ++g) {
      const int64_t* byPattern = patterns + (k * groups + g) * 16;
      int64_t lanePairs[4] = {0, 0, 0, 0};
      int64_t pairs = 0;
      for (unsigned pattern = 0; pattern < 16; ++pattern) {
        pairs += byPattern[pattern];
        for (int l = 0; l < 4; ++l) {
          if (pattern >> l & 1) lanePairs[l] += byPattern[pattern];
        }
      }
      if (pairs == 0) continue;
      if (g == 0) counts[k] += pairs;
      for (int l = 0; l < 4; ++l) valuePairs[k * lanes + 4 * g + l] += lanePairs[l];
    }
  }
}
