// The semivariograms of the chosen properties of a point table: per lag class
// the number of point pairs and, per property, the sum of their squared
// differences, plus what the result file needs beside them. Standard library
// only, no file is touched: the run around it lives in analysis/run/.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/input/LagParameters.h"
#include "analysis/input/LeftOutCells.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/kernel/ZeroedBuffer.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

enum class SemivariogramStatus {
  kOk,
  kNoProperty,         // no column has the selection flag 1
  kZeroInterval,       // no lag class can be formed
  kInvalidParameters,  // a parameter is negative
  kNotFinite,          // a parameter is infinite or NaN: defaults of a vast extent overflowed
  kTooManyClasses,     // ceil(maxDistance / interval) + 1 does not fit 32 bits
  // Those classes fit 32 bits, but not times the directions of the run.
  kTooManyDirectionClasses,
  kOutOfMemory,        // the arrays of the lag classes cannot be allocated
  kPointsOutOfMemory,  // the points of the run (or the pair work over them) cannot be held
  kPairsOutOfMemory,   // the pair work, over points with missing values, cannot be held
  kValuesTooLarge,     // a chosen property's squared differences could overflow (RunPoints.h)
  kCancelled,          // the run was stopped through its RunControl
};

// The result of ComputeSemivariogram: per lag class k (0 .. classes() - 1)
// its pair count and, per chosen property p (0 .. properties() - 1), the sum
// of the squared differences over its pairs. Empty (no class) until a run
// fills it, and again after a run that failed.
class Semivariogram {
 public:
  // Interval, half band, maximum distance (metres) and the class count K.
  const LagRule& rule() const { return rule_; }
  int32_t classes() const { return rule_.classes; }
  int32_t properties() const { return static_cast<int32_t>(names_.size()); }
  // n: the points with both coordinates.
  int32_t points() const { return points_; }
  // The chosen properties, in ascending column order.
  const std::vector<CString>& names() const { return names_; }
  // Their sample variances over the numbers of the n points.
  const std::vector<double>& variances() const { return variances_; }
  // What missing cells left out of the run.
  const LeftOutCells& leftOut() const { return leftOut_; }
  // True when a chosen column has a missing cell: ValuePairs(k, p) then
  // counts the pairs per property.
  bool countsValuePairs() const { return valuePairs_.get() != nullptr; }

  // The pairs of class k, 0 <= k < classes().
  int64_t Count(int32_t k) const { return counts_[k]; }
  // The sum of the squared differences of property p over the pairs of
  // class k whose two values are numbers.
  double Sum(int32_t k, int32_t p) const { return sums_[int64_t{k} * lanes_ + p]; }
  // The pairs that Sum(k, p) was formed over: Count(k) when no value is
  // missing.
  int64_t ValuePairs(int32_t k, int32_t p) const {
    return valuePairs_.get() ? valuePairs_[int64_t{k} * lanes_ + p] : counts_[k];
  }
  // Whether some pair of the run's points has a lag class: in a class of
  // this result, or, for one direction of a directional run, in another
  // direction or outside every direction. Tells a direction without pairs
  // from lag parameters that leave every pair out.
  bool anyPairClassed() const { return anyPairClassed_; }

 private:
  friend SemivariogramStatus ComputeCheckedSemivariogram(RunPoints points, const LagRule& rule,
                                                         Semivariogram& result,
                                                         const RunControl& control, PairPath path);
  friend class DirectionSplit;  // DirectionalSemivariogram.cpp

  LagRule rule_;
  int32_t points_ = 0;
  // Accumulators per class: P rounded up to a multiple of 4, the kernel's lanes.
  int32_t lanes_ = 0;
  std::vector<CString> names_;
  std::vector<double> variances_;
  // K + NoClassSlots(K) entries; those from K on hold the pairs without
  // class. Zeroed by calloc, so classes no pair reaches cost no memory.
  ZeroedBuffer<int64_t> counts_;
  // (K + NoClassSlots(K)) x lanes, class-major: the sum of property p over
  // class k at k * lanes + p.
  ZeroedBuffer<double> sums_;
  // Laid out as `sums_`: the pairs of class k whose two values of property p
  // are numbers. Null when no chosen column has a missing cell: every pair
  // of a class then counts for every property.
  ZeroedBuffer<int64_t> valuePairs_;
  LeftOutCells leftOut_;
  bool anyPairClassed_ = false;
};

// The lag rule of the lag parameters' interval, band width and maximum
// distance (metres, widened from float) for the chosen columns of `data`, or
// the reason no run can be made (OutOfMemory when the class arrays would need
// more memory than the machine has). Reads only the table's column flags and
// missing-cell counts, never its rows; the values are checked once they are
// read (CheckValues). A directional run of `directions` directions needs
// that many times the classes.
SemivariogramStatus CheckLagRule(const CDataFile& data, const LagParameters& lags, LagRule* rule,
                                 int32_t directions = 1);
// The same for a run of `properties` properties, with missing values among
// them or not (the run's points tell both).
SemivariogramStatus CheckLagRule(int32_t properties, bool missingValues, const LagParameters& lags,
                                 LagRule* rule, int32_t directions = 1);

// ValuesTooLarge when a chosen property's values are too large to square and
// sum (RunPoints::overflow), Ok otherwise.
SemivariogramStatus CheckValues(const RunPoints& points);

// Checks the lag rule, reads the points once, checks their values, and runs
// over every pair of kept points, taken in planar metres; a missing property
// value leaves its pairs out of that property alone. `result` is complete
// when Ok is returned, and empty otherwise. Reports progress to and stops on
// `control` (Cancelled); `path` chooses how the pairs are found, for tests
// and benchmarks. PointsOutOfMemory when the points cannot be read.
SemivariogramStatus ComputeSemivariogram(const CDataFile& data, const LagParameters& lags,
                                         Semivariogram& result, const RunControl& control = {},
                                         PairPath path = PairPath::kChosen);
// The pair work alone, for points and a rule that passed both checks:
// allocates the class arrays (OutOfMemory when they cannot be had), packs
// the points (PointsOutOfMemory) and fills `result`; the pair loop's own
// arrays grow with the points, and with missing values also with the
// classes (PointsOutOfMemory, PairsOutOfMemory). Takes the points, so that
// their values are freed as they are packed for the pair loops.
SemivariogramStatus ComputeCheckedSemivariogram(RunPoints points, const LagRule& rule,
                                                Semivariogram& result,
                                                const RunControl& control = {},
                                                PairPath path = PairPath::kChosen);
