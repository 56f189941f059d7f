#include "analysis/kernel/GridScanner.h"

#include <algorithm>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/PairClasses.h"

GridScanner::GridScanner(const PointGrid& grid, const PairPoints& points, const LagRule& rule)
    : grid_(grid), points_(points), rule_(rule) {}

GridScanner::Row GridScanner::Scan(int32_t i) {
  const PointGrid::Partners partners = grid_.PartnersOf(i);
  const int32_t count = partners.count;
  if (pairs_.size() < static_cast<size_t>(count) + 8) pairs_.resize(static_cast<size_t>(count) + 8);
  int32_t kept = 0;
  // In chunks whose classes stay in the first-level cache.
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = std::min(kChunk, count - first);
    ClassifyPairs(points_.x[i], points_.y[i], partners.x + first, partners.y + first, chunk, rule_,
                  0, classes_);
    kept += KeepClassed(classes_, partners.at + first, chunk, rule_.classes, pairs_.data() + kept);
  }
  return {pairs_.data(), kept, count};
}
