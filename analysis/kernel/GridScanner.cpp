#include "analysis/kernel/GridScanner.h"

#include <algorithm>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/PairClasses.h"

GridScanner::GridScanner(const PointGrid& grid, const LagRule& rule,
                         const DirectionRule& directions)
    : grid_(grid), rule_(rule), directions_(directions) {}

GridScanner::Row GridScanner::Scan(int32_t i) {
  const PointGrid::Partners partners = grid_.PartnersOf(i);
  const int32_t count = partners.count;
  const size_t entries = static_cast<size_t>(count) * std::max(1, directions_.count) + 8;
  if (pairs_.size() < entries) pairs_.resize(entries);
  const int32_t at = grid_.PositionOf(i);
  const double* gridX = grid_.x();
  const double* gridY = grid_.y();
  const double xi = gridX[at];
  const double yi = gridY[at];
  const int32_t firstNone =
      directions_.count > 0 ? directions_.count * rule_.classes : rule_.classes;
  int32_t kept = 0;
  // In chunks whose coordinates and classes stay in the first-level cache.
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = std::min(kChunk, count - first);
    int32_t* positions = positions_;
    grid_.PositionsOf(partners, first, chunk, positions);
    for (int32_t t = 0; t < chunk; ++t) {
      x_[t] = gridX[positions[t]];
      y_[t] = gridY[positions[t]];
    }
    if (directions_.count > 0) {
      shared_.clear();
      ClassifyByDirection(xi, yi, x_, y_, chunk, rule_, directions_, 0, classes_, shared_);
      kept += shared_.empty()
                  ? KeepClassed(classes_, positions, chunk, firstNone, pairs_.data() + kept)
                  : DirectionEntriesOf(classes_, positions, chunk, firstNone, shared_,
                                       rule_.classes, pairs_.data() + kept);
      continue;
    }
    ClassifyPairs(xi, yi, x_, y_, chunk, rule_, 0, classes_);
    kept += KeepClassed(classes_, positions, chunk, firstNone, pairs_.data() + kept);
  }
  return {pairs_.data(), kept, count, at};
}
