#include "analysis/semivariogram/Semivariogram.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "analysis/kernel/PackedPoints.h"
#include "platform/base/SystemMemory.h"

namespace {

// Class K collects the pairs without class, so K itself must be an int32_t.
constexpr double kMaxClasses = INT32_MAX;

}  // namespace

SemivariogramStatus CheckLagRule(const CDataFile& data, const LagParameters& lags, LagRule* rule,
                                 int32_t directions) {
  const std::vector<int> columns = ChosenColumns(data);
  return CheckLagRule(static_cast<int32_t>(columns.size()), HasMissingValues(data, columns), lags,
                      rule, directions);
}

SemivariogramStatus CheckLagRule(int32_t propertyCount, bool missingValues,
                                 const LagParameters& lags, LagRule* rule, int32_t directions) {
  const float interval = lags.interval;
  const float bandWidth = lags.bandWidth;
  const float maxDistance = lags.maxDistance;
  const double properties = propertyCount;
  if (properties == 0) return SemivariogramStatus::kNoProperty;
  if (interval == 0) return SemivariogramStatus::kZeroInterval;
  if (!std::isfinite(interval) || !std::isfinite(bandWidth) || !std::isfinite(maxDistance)) {
    return SemivariogramStatus::kNotFinite;
  }
  if (interval < 0 || bandWidth < 0 || maxDistance < 0) {
    return SemivariogramStatus::kInvalidParameters;
  }
  const double steps = std::ceil(static_cast<double>(maxDistance) / interval);
  if (!(steps + 1 <= kMaxClasses)) return SemivariogramStatus::kTooManyClasses;
  if (!((steps + 1) * directions <= kMaxClasses)) {
    return SemivariogramStatus::kTooManyDirectionClasses;
  }
  // Class arrays larger than the machine's memory are refused before they are
  // allocated: an allocation that size may seem to succeed and fail only when
  // touched, or end the process under a memory checker.
  const int32_t classes = static_cast<int32_t>(steps) + 1;
  const int32_t entries = classes * directions;
  const double slots = static_cast<double>(entries) + NoClassSlots(entries);
  const double lanes = LanesFor(propertyCount);
  const double laneBytes =
      missingValues ? sizeof(double) + sizeof(int64_t) + kPatternBytesPerLane : sizeof(double);
  const double classBytes = slots * (sizeof(int64_t) + lanes * laneBytes);
  const double memory = PhysicalMemoryBytes();
  if (memory > 0 && classBytes > memory) return SemivariogramStatus::kOutOfMemory;
  rule->interval = interval;
  rule->halfBand = static_cast<double>(bandWidth) / 2;
  rule->maxDistance = maxDistance;
  rule->classes = classes;
  return SemivariogramStatus::kOk;
}

SemivariogramStatus CheckValues(const RunPoints& points) {
  return points.overflow.column >= 0 ? SemivariogramStatus::kValuesTooLarge
                                     : SemivariogramStatus::kOk;
}

SemivariogramStatus ComputeSemivariogram(const CDataFile& data, const LagParameters& lags,
                                         Semivariogram& result, const RunControl& control,
                                         PairPath path) {
  result = Semivariogram();
  LagRule rule;
  SemivariogramStatus status = CheckLagRule(data, lags, &rule);
  if (status != SemivariogramStatus::kOk) return status;
  RunPoints points;
  try {
    points = ReadRunPoints(data);
  } catch (const std::bad_alloc&) {
    return SemivariogramStatus::kPointsOutOfMemory;
  }
  status = CheckValues(points);
  if (status != SemivariogramStatus::kOk) return status;
  return ComputeCheckedSemivariogram(std::move(points), rule, result, control, path);
}

SemivariogramStatus ComputeCheckedSemivariogram(RunPoints points, const LagRule& rule,
                                                Semivariogram& result, const RunControl& control,
                                                PairPath path) {
  result = Semivariogram();
  result.rule_ = rule;
  result.lanes_ = LanesFor(points.properties());
  // What did not fit, as far as the run has come.
  SemivariogramStatus outOfMemory = SemivariogramStatus::kOutOfMemory;
  try {
    const int64_t slots = int64_t{rule.classes} + NoClassSlots(rule.classes);
    if (!result.counts_.Allocate(slots) || !result.sums_.Allocate(slots * result.lanes_)) {
      throw std::bad_alloc();
    }
    if (points.missingValues) {
      if (!result.valuePairs_.Allocate(slots * result.lanes_)) throw std::bad_alloc();
    }
    outOfMemory = SemivariogramStatus::kPointsOutOfMemory;
    result.points_ = points.count();
    result.names_ = points.names;
    result.variances_ = points.variances;
    result.leftOut_ = points.leftOut;

    // The run's copies of the points go to the kernel, which may arrange them
    // by cell where they are: no second copy at the run's peak.
    std::vector<int32_t>().swap(points.rows);
    PackedPoints packed(std::move(points.x), std::move(points.y), std::move(points.values),
                        points.missingValues);
    PairSums sums;
    sums.counts = result.counts_.get();
    sums.sums = result.sums_.get();
    sums.valuePairs = result.valuePairs_.get();
    // The pair loop's arrays grow with the points, and with missing values
    // by their patterns also with the classes.
    if (points.missingValues) outOfMemory = SemivariogramStatus::kPairsOutOfMemory;
    if (!AccumulatePairs(packed.GiveUp(), rule, sums, control, path)) {
      result = Semivariogram();
      return SemivariogramStatus::kCancelled;
    }
    for (int32_t k = 0; k < rule.classes && !result.anyPairClassed_; ++k) {
      result.anyPairClassed_ = result.counts_[k] > 0;
    }
  } catch (const std::bad_alloc&) {
    result = Semivariogram();
    return outOfMemory;
  }
  return SemivariogramStatus::kOk;
}
