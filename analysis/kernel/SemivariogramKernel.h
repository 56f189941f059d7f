// The pair loop of a semivariogram run, the kernel's one header for the rest
// of analysis/: the sums of every lag class, equal bit for bit to those of
// the plain double-precision loop on any number of threads.
#pragma once

#include <cstdint>

#include "analysis/input/RunControl.h"
#include "analysis/kernel/LaneLayout.h"

// Every unordered pair of points (i < j, in i then j order) is put into at
// most one lag class by its planar distance, and each class accumulates its
// pair count and, per property, the sum of the squared differences, in pair
// order. A missing value (NaN) leaves its pairs out of that property's sums,
// and the pairs in which both values are numbers are then counted per
// property. When the maximum distance keeps most pairs out of reach, a grid
// of cells finds the pairs within reach and the others are never looked at.

// The lag classes, in metres. Class k stands for the lag k x interval.
struct LagRule {
  double interval = 0;     // > 0
  double halfBand = 0;     // band width / 2
  double maxDistance = 0;  // a pair at this distance or farther gets no class
  int32_t classes = 0;     // K = ceil(maxDistance / interval) + 1, at most INT32_MAX - 1
};

// The points as the kernel reads them; the caller owns the arrays.
struct PairPoints {
  int32_t count = 0;               // n
  int32_t lanes = 0;               // values per point: LanesFor(the property count)
  const double* x = nullptr;       // n planar coordinates, metres
  const double* y = nullptr;       // n
  const double* values = nullptr;  // n x lanes, property p of point i at i * lanes + p;
                                   // the lanes beyond the last property hold 0; a
                                   // missing value is NaN
  // When a value is missing: per point and group of lanes, the PresenceBit
  // of each lane whose value is a number, group g of point i at
  // i * GroupsOf(lanes) + g. Null when no value is missing.
  const uint8_t* present = nullptr;
  // The arrays above are the caller's to give up: the kernel may put the
  // points in another order in them (the grid path arranges them by cell
  // there rather than in a copy of its own, and drops the values' unused
  // lanes), and what they hold after the run is unspecified. They must then
  // not be const objects.
  bool rearrangeable = false;
};

// Where the pairs are added up; the caller owns and zeroes the arrays. Each
// has K + NoClassSlots(K) entries per lane (one lane for `counts`); the
// entries from K on collect the pairs without class and mean nothing.
struct PairSums {
  int64_t* counts = nullptr;  // pairs per class
  double* sums = nullptr;     // class-major: squared differences of property p at k * lanes + p
  // The pairs per class and property whose two values are numbers, laid out
  // as `sums`; given exactly when PairPoints::present is. Null when no value
  // is missing: every pair counts for every property, and the loop runs as
  // if missing values did not exist.
  int64_t* valuePairs = nullptr;
  // With directions, where to tell whether some pair has a lag class, in
  // one of the directions or in none (the classes of a direction may all be
  // empty while other pairs lie within reach). May be null.
  bool* anyPairClassed = nullptr;
};

// The bytes AccumulatePairs allocates for itself per class entry and lane
// when values are missing (its counts of pairs by presence pattern).
constexpr int64_t kPatternBytesPerLane = kPresencePatterns * sizeof(int64_t) / kLanesPerGroup;

// The number of entries after the K classes that collect the pairs without
// class: 16 (spread over several entries, so that their additions do not
// wait for each other), or 1 when K is within 16 of INT32_MAX.
int32_t NoClassSlots(int32_t classes);

// A direction of pairs, from the azimuth theta (clockwise from North, the +y
// axis) and the angular tolerance tau (a half-angle): the pair of points i < j
// with separation (dx, dy) = point j - point i and distance d lies in it when
// d = 0, or
//   |dx sin theta + dy cos theta| >= (cos tau - kDirectionEdgeMargin) d
// and, with a band, also
//   |dx cos theta - dy sin theta| <= band + kDirectionEdgeMargin d,
// each side formed in double precision in this order (d = sqrt(dy dy +
// dx dx) as the class rule forms it). Separations shorter than
// kExactSeparation are first taken 2^600 times as large (and the band
// with them), exactly, so that their squares and products keep their
// precision.
struct PairDirection {
  double sinAzimuth = 0;
  double cosAzimuth = 1;
  double cosTolerance = 0;  // 0 for a tolerance of 90 degrees: every pair
  bool banded = false;
  double band = 0;  // metres, when banded
};

// The margin of a window's edges, relative to the distance: more than the
// rounding of the sines, cosines, products and distance can move either
// side (under 2^-49 d together), so that a pair exactly on an edge, as the
// diagonal of a grid at a tolerance of 45 degrees, is in whatever the
// rounding; a pair nearer an edge than this is taken as on it.
constexpr double kDirectionEdgeMargin = 0x1p-48;

// Below this distance the squares of a separation may lose digits.
constexpr double kExactSeparation = 0x1p-500;

// The most directions a run takes: one bit each in a pair's directions.
constexpr int32_t kMaxPairDirections = 64;

// The directions of a directional run. With D directions the classes are D
// x K: direction d's class k is entry d * K + k of PairSums.
struct DirectionRule {
  const PairDirection* directions = nullptr;
  int32_t count = 0;  // D, at most kMaxPairDirections; 0: no directions, the classes are K
};

// The vector units the pair loops of the kernel and of the map are compiled
// for. Every unit gives the same numbers, bit for bit.
enum class VectorUnit { kPlain, kAvx2, kAvx512 };  // AVX-512: F, VL, BW and DQ

// Whether the processor has `unit` (kPlain always).
bool HasVectorUnit(VectorUnit unit);

// The unit of the runs that start from now on; the widest the processor has
// until one is chosen. Tests choose each unit the processor has in turn, so
// that whole runs are held against the plain loop on every one; choose only
// between runs. False, with nothing changed, when the processor lacks it.
bool ChooseVectorUnit(VectorUnit unit);
// Back to the widest the processor has.
void ChooseWidestVectorUnit();
VectorUnit ChosenVectorUnit();

// How the pairs are found. Both ways give the same numbers.
enum class PairPath {
  kChosen,       // the grid when it looks at markedly fewer pairs than there are
  kAllPairs,     // every pair
  kGrid,         // the pairs in neighbouring cells (every pair where no grid fits)
  kCompactGrid,  // the same with the grid's compact lists, whatever the copied ones need
};

// Adds every pair's contribution to the class entries k = 0 .. K - 1 of
// `out`. Values may be NaN only when points.present and out.valuePairs are
// given; the kernel then needs (K + NoClassSlots(K)) x lanes x
// kPatternBytesPerLane bytes of its own and throws std::bad_alloc, having
// added nothing, when it cannot have them. Without the memory for the grid
// (12 bytes per point, its lists up to 512 MiB or, beyond that, 18 to 36
// bytes per point, and a copy of the points unless they are rearrangeable)
// it visits every pair and says so through control.gridFallback.
// Runs on control.threads threads (one per hardware thread by default) and
// reports its progress to control.progress. Returns true once every pair is
// accumulated, false when control.cancel stopped it; `out` then means nothing.
bool AccumulatePairs(const PairPoints& points, const LagRule& rule, const PairSums& out,
                     const RunControl& control = {}, PairPath path = PairPath::kChosen);

// The same for every direction of `directions` (count >= 1) in one pass over
// the pairs: a pair is classed by its distance once and then added to class
// k of each direction it lies in. `out` holds D x K classes, class d * K + k
// being direction d's class k, with NoClassSlots(D x K) entries after them;
// D x K is at most INT32_MAX - 1.
bool AccumulateDirectionalPairs(const PairPoints& points, const LagRule& rule,
                                const DirectionRule& directions, const PairSums& out,
                                const RunControl& control = {}, PairPath path = PairPath::kChosen);
