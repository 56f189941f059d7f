#include "analysis/Semivariogram.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/base/SystemMemory.h"

namespace {

// Class K collects the pairs without class, so K itself must be an int32_t.
constexpr double kMaxClasses = INT32_MAX;
constexpr int32_t kLaneGroup = 4;

std::vector<int> ChosenColumns(const CDataFile& data) {
  std::vector<int> columns;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == 1) columns.push_back(col);
  }
  return columns;
}

template <typename T>
std::unique_ptr<T[], FreeDeleter> ZeroedArray(int64_t count) {
  return std::unique_ptr<T[], FreeDeleter>(
      static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T))));
}

}  // namespace

SemivariogramStatus CheckSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                       float maxDistance, LagRule* rule) {
  const double properties = static_cast<double>(ChosenColumns(data).size());
  if (properties == 0) return SemivariogramStatus::NoProperty;
  if (interval == 0) return SemivariogramStatus::ZeroInterval;
  if (!std::isfinite(interval) || !std::isfinite(bandWidth) || !std::isfinite(maxDistance) ||
      interval < 0 || bandWidth < 0 || maxDistance < 0) {
    return SemivariogramStatus::InvalidParameters;
  }
  const double steps = std::ceil(static_cast<double>(maxDistance) / interval);
  if (!(steps + 1 <= kMaxClasses)) return SemivariogramStatus::TooManyClasses;
  // Class arrays larger than the machine's memory are refused before they are
  // allocated: an allocation that size may seem to succeed and fail only when
  // touched, or end the process under a memory checker.
  const int32_t classes = static_cast<int32_t>(steps) + 1;
  const double slots = static_cast<double>(classes) + NoClassSlots(classes);
  const double lanes = std::ceil(properties / kLaneGroup) * kLaneGroup;
  const double classBytes = slots * (sizeof(int64_t) + lanes * sizeof(double));
  const double memory = PhysicalMemoryBytes();
  if (memory > 0 && classBytes > memory) return SemivariogramStatus::OutOfMemory;
  rule->interval = interval;
  rule->halfBand = static_cast<double>(bandWidth) / 2;
  rule->maxDistance = maxDistance;
  rule->classes = classes;
  return SemivariogramStatus::Ok;
}

SemivariogramStatus ComputeSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                         float maxDistance, Semivariogram& result) {
  LagRule rule;
  const SemivariogramStatus status =
      CheckSemivariogram(data, interval, bandWidth, maxDistance, &rule);
  if (status != SemivariogramStatus::Ok) return status;

  const std::vector<int> columns = ChosenColumns(data);
  const int32_t properties = static_cast<int32_t>(columns.size());
  const int32_t n = data.GetRows();
  const int32_t cols = data.GetCols();
  result.rule = rule;
  result.points = n;
  result.lanes = (properties + kLaneGroup - 1) / kLaneGroup * kLaneGroup;
  try {
    const int64_t slots = int64_t{rule.classes} + NoClassSlots(rule.classes);
    result.counts = ZeroedArray<int64_t>(slots);
    result.sums = ZeroedArray<double>(slots * result.lanes);
    if (!result.counts || !result.sums) throw std::bad_alloc();

    result.names.clear();
    result.variances.clear();
    for (int col : columns) {
      result.names.push_back(data.GetName(col));
      result.variances.push_back(data.Variance(col));
    }

    std::vector<double> x(n), y(n);
    data.GetCoords(x.data(), y.data());
    // Point-major, so that one pair reads its properties from two short runs.
    std::vector<double> values(static_cast<size_t>(n) * result.lanes, 0.0);
    const double* table = data.GetData();
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t p = 0; p < properties; ++p) {
        values[static_cast<size_t>(i) * result.lanes + p] =
            table[static_cast<size_t>(i) * cols + columns[p]];
      }
    }

    PairPoints points;
    points.count = n;
    points.lanes = result.lanes;
    points.x = x.data();
    points.y = y.data();
    points.values = values.data();
    AccumulatePairs(points, rule, result.counts.get(), result.sums.get());
  } catch (const std::bad_alloc&) {
    result.counts.reset();
    result.sums.reset();
    return SemivariogramStatus::OutOfMemory;
  }
  return SemivariogramStatus::Ok;
}
