/*
 * Turns a point table and lag parameters into pair counts and sums of squared differences per lag
 * class. The parameters and values are checked first, which yields the lag rule; the computing
 * stage then allocates zeroed class arrays, packs the kept points densely and hands both to
 * AccumulatePairs. The sums go straight into arrays the result owns, while the packed coordinates
 * and values last only for the call. Failures come back as a status, and a cancelled run or a
 * failed allocation leaves the result empty.
 */
#include "analysis/Semivariogram.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "analysis/KeptPoints.h"
#include "analysis/PropertyOverflow.h"
#include "platform/base/SystemMemory.h"

namespace {

// Class K collects the pairs without class, so K itself must be an int32_t.
constexpr double kMaxClasses = INT32_MAX;
// Property lanes are padded to whole groups of this size, and one byte of presence bits covers one
// group.
constexpr int32_t kLaneGroup = 4;

std::vector<int> ChosenColumns(const CDataFile& data) {
  std::vector<int> columns;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen) columns.push_back(col);
  }
  return columns;
}

// True when a chosen column has a missing cell: the run then counts, per
// class and property, the pairs whose two values are numbers.
bool CountsValuePairs(const CDataFile& data, const std::vector<int>& columns) {
  for (int col : columns) {
    if (data.GetMissingCount(col) > 0) return true;
  }
  return false;
}

// `count` zeroed elements from std::calloc, or null.
template <typename T>
T* ZeroedArray(int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

}  // namespace

SemivariogramStatus CheckSemivariogram(const CDataFile& data, const LagParameters& lags,
                                       LagRule* rule) {
  const float interval = lags.interval;
  const float bandWidth = lags.bandWidth;
  const float maxDistance = lags.maxDistance;
  const std::vector<int> columns = ChosenColumns(data);
  const double properties = static_cast<double>(columns.size());
  if (properties == 0) return SemivariogramStatus::NoProperty;
  if (interval == 0) return SemivariogramStatus::ZeroInterval;
  if (!std::isfinite(interval) || !std::isfinite(bandWidth) || !std::isfinite(maxDistance)) {
    return SemivariogramStatus::NotFinite;
  }
  if (interval < 0 || bandWidth < 0 || maxDistance < 0) {
    return SemivariogramStatus::InvalidParameters;
  }
  // For a maximum distance of 1000 and an interval of 300 this is ceil(3.33) = 4 steps, so 5
  // classes. The quotient stays a double until the limit is tested, because a tiny interval can
  // push it far beyond an int32_t.
  const double steps = std::ceil(static_cast<double>(maxDistance) / interval);
  if (!(steps + 1 <= kMaxClasses)) return SemivariogramStatus::TooManyClasses;
  // Class arrays larger than the machine's memory are refused before they are
  // allocated: an allocation that size may seem to succeed and fail only when
  // touched, or end the process under a memory checker.
  const int32_t classes = static_cast<int32_t>(steps) + 1;
  // Sizes are estimated in double so that the products cannot overflow. With 101 classes, 5
  // properties and no missing cell: 117 slots, 8 lanes and 117 * (8 + 8 * 8) = 8424 bytes.
  const double slots = static_cast<double>(classes) + NoClassSlots(classes);
  const double lanes = std::ceil(properties / kLaneGroup) * kLaneGroup;
  const double laneBytes = CountsValuePairs(data, columns)
                               ? sizeof(double) + sizeof(int64_t) + kPatternBytesPerLane
                               : sizeof(double);
  const double classBytes = slots * (sizeof(int64_t) + lanes * laneBytes);
  const double memory = PhysicalMemoryBytes();
  if (memory > 0 && classBytes > memory) return SemivariogramStatus::OutOfMemory;
  if (FindPropertyOverflow(data).column >= 0) return SemivariogramStatus::ValuesTooLarge;
  // The rule is written only once every check has passed, so a refused run leaves the caller's
  // rule as it was.
  rule->interval = interval;
  rule->halfBand = static_cast<double>(bandWidth) / 2;
  rule->maxDistance = maxDistance;
  rule->classes = classes;
  return SemivariogramStatus::Ok;
}

SemivariogramStatus ComputeSemivariogram(const CDataFile& data, const LagParameters& lags,
                                         Semivariogram& result, const RunControl& control,
                                         PairPath path) {
  // Cleared before the check, so that a refused run does not leave an earlier result behind.
  result = Semivariogram();
  LagRule rule;
  const SemivariogramStatus status = CheckSemivariogram(data, lags, &rule);
  if (status != SemivariogramStatus::Ok) return status;
  return ComputeCheckedSemivariogram(data, rule, result, control, path);
}

// Expects a rule that CheckSemivariogram accepted for the same data: neither the class count nor
// the size of the values is examined again here.
SemivariogramStatus ComputeCheckedSemivariogram(const CDataFile& data, const LagRule& rule,
                                                Semivariogram& result, const RunControl& control,
                                                PairPath path) {
  result = Semivariogram();
  const std::vector<int> columns = ChosenColumns(data);
  const int32_t properties = static_cast<int32_t>(columns.size());
  const int32_t cols = data.GetCols();
  result.rule_ = rule;
  result.lanes_ = (properties + kLaneGroup - 1) / kLaneGroup * kLaneGroup;
  try {
    const int64_t slots = int64_t{rule.classes} + NoClassSlots(rule.classes);
    result.counts_.reset(ZeroedArray<int64_t>(slots));
    result.sums_.reset(ZeroedArray<double>(slots * result.lanes_));
    // A null from calloc becomes bad_alloc, so that it ends in the same handler as a failed vector
    // or an allocation failing inside AccumulatePairs.
    if (!result.counts_ || !result.sums_) throw std::bad_alloc();
    const bool missingValues = CountsValuePairs(data, columns);
    if (missingValues) {
      result.valuePairs_.reset(ZeroedArray<int64_t>(slots * result.lanes_));
      if (!result.valuePairs_) throw std::bad_alloc();
    }

    // Only the points with both coordinates take part.
    const std::vector<int32_t> kept = KeptRows(data);
    const int32_t n = static_cast<int32_t>(kept.size());
    result.points_ = n;
    for (int col : columns) {
      result.names_.push_back(data.GetName(col));
      result.variances_.push_back(KeptVariance(data, col, kept));
    }
    result.leftOut_ = FindLeftOutCells(data, columns, kept);

    std::vector<double> x(static_cast<size_t>(data.GetRows()));
    std::vector<double> y(static_cast<size_t>(data.GetRows()));
    data.GetCoords(x.data(), y.data());
    if (n < data.GetRows()) {
      // Packing in place works because the kept rows ascend, so kept[i] >= i and no coordinate is
      // overwritten before it is read. With rows 0, 2 and 3 kept, entry 1 takes row 2 and entry 2
      // takes row 3.
      for (int32_t i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = x[static_cast<size_t>(kept[i])];
        y[static_cast<size_t>(i)] = y[static_cast<size_t>(kept[i])];
      }
    }
    // Point-major, so that one pair reads its properties from two short runs.
    // A missing value is NaN and has no bit in `present`.
    std::vector<double> values(static_cast<size_t>(n) * result.lanes_, 0.0);
    const int32_t groups = result.lanes_ / 4;
    std::vector<uint8_t> present(missingValues ? static_cast<size_t>(n) * groups : 0);
    const double* table = data.GetData();
    for (int32_t i = 0; i < n; ++i) {
      const int32_t row = kept[static_cast<size_t>(i)];
      // Only the real properties are filled; the padding lanes keep their 0.0, so their
      // differences are 0.
      for (int32_t p = 0; p < properties; ++p) {
        double& value = values[static_cast<size_t>(i) * result.lanes_ + p];
        value = table[static_cast<size_t>(row) * cols + columns[p]];
        if (!missingValues) continue;
        if (data.IsMissing(row, columns[p])) {
          value = std::nan("");
        } else {
          // Property 6 sets bit 2 (value 4) in byte 1 of its point.
          present[static_cast<size_t>(i) * groups + p / 4] |= static_cast<uint8_t>(1u << p % 4);
        }
      }
    }

    PairPoints points;
    points.count = n;
    points.lanes = result.lanes_;
    points.x = x.data();
    points.y = y.data();
    points.values = values.data();
    if (missingValues) points.present = present.data();
    PairSums sums;
    sums.counts = result.counts_.get();
    sums.sums = result.sums_.get();
    sums.valuePairs = result.valuePairs_.get();
    // A stopped run has added only some of its pairs, so the partial sums are dropped.
    if (!AccumulatePairs(points, rule, sums, control, path)) {
      result = Semivariogram();
      return SemivariogramStatus::Cancelled;
    }
  } catch (const std::bad_alloc&) {
    result = Semivariogram();
    return SemivariogramStatus::OutOfMemory;
  }
  return SemivariogramStatus::Ok;
}
