#include "analysis/kernel/GridScanner.h"

#include <algorithm>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/MergeByPoint.h"
#include "analysis/kernel/PairClasses.h"

GridScanner::GridScanner(const PointGrid& grid, const LagRule& rule,
                         const DirectionRule& directions)
    : grid_(grid), rule_(rule), directions_(directions) {}

GridScanner::Row GridScanner::Scan(int32_t i) {
  PointGrid::Run runs[PointGrid::kNeighbourCells];
  const int cells = grid_.NeighbourRuns(i, runs);
  int64_t count = 0;
  for (int r = 0; r < cells; ++r) count += runs[r].end - runs[r].begin;
  const size_t entries = static_cast<size_t>(count) * std::max(1, directions_.count) + 8;
  if (pairs_.size() < entries) pairs_.resize(entries);
  const int32_t at = grid_.PositionOf(i);
  const double xi = grid_.x()[at];
  const double yi = grid_.y()[at];
  const int32_t firstNone =
      directions_.count > 0 ? directions_.count * rule_.classes : rule_.classes;
  int32_t kept = 0;
  int32_t ends[PointGrid::kNeighbourCells];
  for (int r = 0; r < cells; ++r) {
    // In chunks whose classes stay in the first-level cache.
    for (int32_t first = runs[r].begin; first < runs[r].end; first += kChunk) {
      const int32_t chunk = std::min(kChunk, runs[r].end - first);
      for (int32_t t = 0; t < chunk; ++t) positions_[t] = first + t;
      const double* x = grid_.x() + first;
      const double* y = grid_.y() + first;
      if (directions_.count > 0) {
        shared_.clear();
        ClassifyByDirection(xi, yi, x, y, chunk, rule_, directions_, 0, classes_, shared_);
        kept += shared_.empty() ? KeepClassed(classes_, positions_, chunk, firstNone,
                                              pairs_.data() + kept)
                                : DirectionEntriesOf(classes_, positions_, chunk, firstNone,
                                                     shared_, rule_.classes, pairs_.data() + kept);
        continue;
      }
      ClassifyPairs(xi, yi, x, y, chunk, rule_, 0, classes_);
      kept += KeepClassed(classes_, positions_, chunk, firstNone, pairs_.data() + kept);
    }
    ends[r] = kept;
  }
  const PairEntry* pairs = merge_.Merge(pairs_.data(), ends, cells, grid_.pointAt());
  return {pairs, kept, count, at};
}
