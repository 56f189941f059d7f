#include "analysis/kernel/DirectionEntries.h"

#include <cmath>

#include "analysis/kernel/PairClasses.h"
#include "analysis/kernel/VectorUnits.h"

bool InDirection(double dx, double dy, double d, const PairDirection& direction) {
  if (d == 0) return true;
  double band = direction.band;
  if (d < kExactSeparation) {
    // Taken 2^600 times as large, exactly: the comparisons are those of the
    // separation itself, without the digits its squares lost.
    dx *= 0x1p600;
    dy *= 0x1p600;
    band *= 0x1p600;
    d = std::sqrt(dy * dy + dx * dx);
  }
  const double along = dx * direction.sinAzimuth + dy * direction.cosAzimuth;
  if (!(std::fabs(along) >= (direction.cosTolerance - kDirectionEdgeMargin) * d)) return false;
  if (!direction.banded) return true;
  const double across = dx * direction.cosAzimuth - dy * direction.sinAzimuth;
  return std::fabs(across) <= band + kDirectionEdgeMargin * d;
}

namespace {

// The pairs are taken in chunks whose scan stays in the first-level cache.
constexpr int32_t kChunk = 256;

// The run's classes and directions as the scan reads them.
struct Scan {
  double interval, halfBand, maxDistance;
  double classCount;  // K
  double firstNone;   // D x K
  int32_t noClassMask;
  int32_t count;  // D
  bool banded;
  bool oneTolerance;  // every direction has the same
  double sine[kMaxPairDirections];
  double cosine[kMaxPairDirections];
  double edge[kMaxPairDirections];  // cos(tau) - kDirectionEdgeMargin
  double band[kMaxPairDirections];  // infinity where there is none
};

void Prepare(const LagRule& rule, const DirectionRule& directions, int32_t noClassMask,
             Scan& scan) {
  scan.interval = rule.interval;
  scan.halfBand = rule.halfBand;
  scan.maxDistance = rule.maxDistance;
  scan.classCount = rule.classes;
  scan.firstNone = static_cast<double>(directions.count) * rule.classes;
  scan.noClassMask = noClassMask;
  scan.count = directions.count;
  scan.banded = false;
  scan.oneTolerance = true;
  for (int32_t d = 0; d < directions.count; ++d) {
    const PairDirection& direction = directions.directions[d];
    scan.sine[d] = direction.sinAzimuth;
    scan.cosine[d] = direction.cosAzimuth;
    scan.edge[d] = direction.cosTolerance - kDirectionEdgeMargin;
    scan.band[d] = direction.banded ? direction.band : INFINITY;
    scan.banded = scan.banded || direction.banded;
    scan.oneTolerance =
        scan.oneTolerance && direction.cosTolerance == directions.directions[0].cosTolerance;
  }
}

// What a pass leaves per pair for the next: the directions the pair lies in
// (how many, and the last of them), and 1 where it must be settled one by
// one (a separation too short for the products, or a pair in several
// directions); the last pass also leaves 1 for a pair with a lag class.
struct PassState {
  double hits[kChunk];
  double last[kChunk];
  double unclear[kChunk];
  double classed[kChunk];
};

// One pass over `count` pairs against kDirections directions from `from` on
// (0: one direction, `from`); the last pass writes the classes. All in
// doubles, converted to a class only at the end, so that it vectorises.
// Each test is InDirection's, in the same operations.
template <int32_t kDirections, bool kBanded>
__attribute__((always_inline)) inline void ScanPass(
    double xi, double yi, const double* __restrict x, const double* __restrict y, int32_t count,
    const Scan& scan, int32_t from, int32_t first, bool firstPass, bool lastPass,
    PassState& __restrict state, int32_t* __restrict out) {
  constexpr int32_t kFixed = kDirections > 0 ? kDirections : 1;
  // Copied, so that the stores are not taken to change them.
  double sines[kFixed], cosines[kFixed], bands[kFixed], indices[kFixed];
  // The fixed passes serve runs with one tolerance for every direction.
  const double edge = scan.edge[from];
  for (int32_t index = 0; index < kFixed; ++index) {
    sines[index] = scan.sine[from + index];
    cosines[index] = scan.cosine[from + index];
    bands[index] = scan.band[from + index];
    indices[index] = from + index;
  }
  const double interval = scan.interval;
  const double halfBand = scan.halfBand;
  const double maxDistance = scan.maxDistance;
  const double classCount = scan.classCount;
  const double firstNone = scan.firstNone;
  const int32_t noClassMask = scan.noClassMask;
  for (int32_t t = 0; t < count; ++t) {
    // The separation from point i to point j, its distance as the class
    // rule forms it (the squares do not depend on the sign).
    const double dx = x[t] - xi;
    const double dy = y[t] - yi;
    const double d = std::sqrt(dy * dy + dx * dx);
    double hits = firstPass ? 0.0 : state.hits[t];
    double last = firstPass ? 0.0 : state.last[t];
    double unclear = firstPass ? (d < kExactSeparation ? 1.0 : 0.0) : state.unclear[t];
    const double reach = edge * d;
    const double slack = kDirectionEdgeMargin * d;
    for (int32_t index = 0; index < kFixed; ++index) {
      bool in = std::fabs(dx * sines[index] + dy * cosines[index]) >= reach;
      if constexpr (kBanded) {
        in = in && std::fabs(dx * cosines[index] - dy * sines[index]) <= bands[index] + slack;
      }
      hits += in ? 1.0 : 0.0;
      last = in ? indices[index] : last;
    }
    // Stored in every pass (0 before the last): a store in one branch alone
    // keeps the loop from vectorising.
    double classed = 0.0;
    if (lastPass) {
      const double none = firstNone + ((first + t) & noClassMask);
      const double k = LagClassOf(d, interval, halfBand, maxDistance, classCount);
      classed = k < classCount ? 1.0 : 0.0;
      unclear = (classed != 0.0 && hits > 1.0) ? 1.0 : (classed != 0.0 ? unclear : 0.0);
      out[t] = static_cast<int32_t>((classed != 0.0 && hits == 1.0) ? last * classCount + k : none);
    } else {
      state.hits[t] = hits;
      state.last[t] = last;
    }
    state.unclear[t] = unclear;
    state.classed[t] = classed;
  }
}

// Every pass over a chunk: one for all of up to four directions (and for
// six and eight) with one tolerance, otherwise one per direction. True when
// a pair must be settled one by one.
template <bool kBanded>
__attribute__((always_inline)) inline void ScanChunkOf(double xi, double yi, const double* x,
                                                       const double* y, int32_t count,
                                                       const Scan& scan, int32_t first,
                                                       PassState& state, int32_t* out) {
  switch (scan.oneTolerance ? scan.count : 0) {
    case 1:
      return ScanPass<1, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    case 2:
      return ScanPass<2, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    case 3:
      return ScanPass<3, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    case 4:
      return ScanPass<4, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    case 6:
      return ScanPass<6, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    case 8:
      return ScanPass<8, kBanded>(xi, yi, x, y, count, scan, 0, first, true, true, state, out);
    default:
      break;
  }
  for (int32_t d = 0; d < scan.count; ++d) {
    ScanPass<0, kBanded>(xi, yi, x, y, count, scan, d, first, d == 0, d == scan.count - 1, state,
                         out);
  }
}

// Whether a pair must be settled one by one (bit 0) and whether a pair has
// a lag class (bit 1).
__attribute__((always_inline)) inline int ScanChunkLoopBody(double xi, double yi, const double* x,
                                                            const double* y, int32_t count,
                                                            const Scan& scan, int32_t first,
                                                            PassState& state, int32_t* out) {
  if (scan.banded) {
    ScanChunkOf<true>(xi, yi, x, y, count, scan, first, state, out);
  } else {
    ScanChunkOf<false>(xi, yi, x, y, count, scan, first, state, out);
  }
  int64_t unclear = 0;
  int64_t classed = 0;
  for (int32_t t = 0; t < count; ++t) {
    unclear |= state.unclear[t] != 0.0 ? 1 : 0;
    classed |= state.classed[t] != 0.0 ? 1 : 0;
  }
  return static_cast<int>(unclear | classed << 1);
}

DALK_UNIT_LOOPS(kAvx512, int, ScanChunkLoop,
                (double xi, double yi, const double* x, const double* y, int32_t count,
                 const Scan& scan, int32_t first, PassState& state, int32_t* out),
                (xi, yi, x, y, count, scan, first, state, out))

}  // namespace

bool ClassifyByDirection(double xi, double yi, const double* x, const double* y, int32_t count,
                         const LagRule& rule, const DirectionRule& directions, int32_t noClassMask,
                         int32_t* out, std::vector<SharedPair>& shared) {
  Scan scan;
  Prepare(rule, directions, noClassMask, scan);
  PassState state;
  bool classed = false;
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = count - first < kChunk ? count - first : kChunk;
    const int scanned =
        ScanChunkLoop(xi, yi, x + first, y + first, chunk, scan, first, state, out + first);
    classed = classed || (scanned & 2) != 0;
    if ((scanned & 1) == 0) continue;
    // Coincident points, separations too short for the products, and pairs
    // in several directions.
    for (int32_t t = 0; t < chunk; ++t) {
      if (state.unclear[t] == 0) continue;
      const double dx = x[first + t] - xi;
      const double dy = y[first + t] - yi;
      const double d = std::sqrt(dy * dy + dx * dx);
      const int32_t k = static_cast<int32_t>(
          LagClassOf(d, rule.interval, rule.halfBand, rule.maxDistance, rule.classes));
      uint64_t mask = 0;
      int32_t hits = 0;
      int32_t last = 0;
      for (int32_t index = 0; index < directions.count; ++index) {
        if (InDirection(dx, dy, d, directions.directions[index])) {
          mask |= uint64_t{1} << index;
          ++hits;
          last = index;
        }
      }
      const int32_t none = directions.count * rule.classes + ((first + t) & noClassMask);
      out[first + t] = hits == 1 ? last * rule.classes + k : none;
      if (hits > 1) shared.push_back({first + t, k, mask});
    }
  }
  return classed;
}

int32_t DirectionEntriesOf(const int32_t* classes, const int32_t* at, int32_t count,
                           int32_t firstNone, const std::vector<SharedPair>& shared,
                           int32_t classCount, PairEntry* out) {
  int32_t written = 0;
  size_t next = 0;
  for (int32_t t = 0; t < count; ++t) {
    if (classes[t] < firstNone) {
      out[written++] = {at[t], classes[t]};
    } else if (next < shared.size() && shared[next].t == t) {
      for (uint64_t mask = shared[next].mask; mask != 0; mask &= mask - 1) {
        out[written++] = {at[t], __builtin_ctzll(mask) * classCount + shared[next].k};
      }
      ++next;
    }
  }
  return written;
}
