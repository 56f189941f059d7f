// The semivariogram map of the chosen properties of a run: over the cells of
// a MapLayout (the run's interval and maximum distance), per cell and
// property the ordered pairs of points whose separation falls into the cell
// and whose two values are numbers, and the sum of their squared
// differences. Every ordered pair (i, j), i != j, counts with the separation
// point i - point j, so each unordered pair lands at d and at -d.
// Standard library only; no file is touched (SemivariogramMapRun.h writes it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/map/MapLayout.h"
#include "platform/base/CString.h"

enum class MapStatus {
  kOk,
  kTooLarge,     // more than kMaxMapCellsPerAxis cells along an axis (MapTooLargeMessage)
  kOutOfMemory,  // the cell arrays cannot be had
  kCancelled,    // stopped through the RunControl
};

// Empty (no cell) until ComputeSemivariogramMap fills it, and again after a
// computation that failed.
class SemivariogramMap {
 public:
  const MapLayout& layout() const { return layout_; }
  // K x K, cell r * K + c for row r from the top and column c from the left.
  int32_t cells() const { return layout_.cells(); }
  int32_t properties() const { return static_cast<int32_t>(names_.size()); }
  // The chosen properties, in ascending column order.
  const std::vector<CString>& names() const { return names_; }

  // The ordered pairs in `cell` whose two values of property p are numbers.
  int64_t Pairs(int32_t cell, int32_t p) const {
    return pairs_ ? pairs_[int64_t{cell} * properties() + p] : counts_[cell];
  }
  // The sum of (value i - value j)^2 of property p over those pairs, added in
  // the order of the pairs (i, then j).
  double Sum(int32_t cell, int32_t p) const { return sums_[int64_t{cell} * properties() + p]; }
  // Sum / (2 Pairs): the semivariance of the cell; NaN when it has no pair.
  double Semivariance(int32_t cell, int32_t p) const;

 private:
  friend MapStatus ComputeSemivariogramMap(const RunPoints& points, const LagRule& rule,
                                           SemivariogramMap& map, const RunControl& control);
  struct Free {
    void operator()(void* memory) const;
  };

  MapLayout layout_;
  std::vector<CString> names_;
  // Per cell the ordered pairs in it, when no value is missing (every pair
  // then counts for every property); null otherwise.
  std::unique_ptr<int64_t[], Free> counts_;
  // Per cell and property (cell-major) the pairs with two numbers, when a
  // value is missing; null otherwise.
  std::unique_ptr<int64_t[], Free> pairs_;
  // Per cell and property (cell-major) the sums of squared differences.
  std::unique_ptr<double[], Free> sums_;
};

// The map layout of a run's lag rule (W = rule.interval, C =
// rule.maxDistance), or TooLarge with K (MapCellsPerAxis) in `cellsPerAxis`.
MapStatus MapLayoutOf(const LagRule& rule, MapLayout* layout, double* cellsPerAxis = nullptr);

// The map of `points` (planar metres; values NaN where missing) with the
// cells of `rule`'s interval and maximum distance. The values must have
// passed CheckValues. The sums equal those of the plain loop over i, then
// j != i, bit for bit, on any number of threads (control.threads); only the
// pairs within reach of the map are looked at, found through a grid of the
// points (MapNeighbours.h). Needs about 130 bytes per point for the grid
// and (2 + properties) x 8 for a copy of the points, besides the cells'
// arrays; OutOfMemory when they cannot be had. Reports
// progress to and stops on `control` (Cancelled). `map` is complete when Ok
// is returned and empty otherwise.
MapStatus ComputeSemivariogramMap(const RunPoints& points, const LagRule& rule,
                                  SemivariogramMap& map, const RunControl& control = {});
