#include "analysis/kernel/GridScanner.h"

#include <algorithm>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/PairClasses.h"

GridScanner::GridScanner(const PointGrid& grid, const PairPoints& points, const LagRule& rule,
                         const DirectionRule& directions)
    : grid_(grid), points_(points), rule_(rule), directions_(directions) {}

GridScanner::Row GridScanner::Scan(int32_t i) {
  const PointGrid::Partners partners = grid_.PartnersOf(i);
  const int32_t count = partners.count;
  const size_t entries = static_cast<size_t>(count) * std::max(1, directions_.count) + 8;
  if (pairs_.size() < entries) pairs_.resize(entries);
  int32_t kept = 0;
  // In chunks whose classes stay in the first-level cache.
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = std::min(kChunk, count - first);
    if (directions_.count > 0) {
      shared_.clear();
      ClassifyByDirection(points_.x[i], points_.y[i], partners.x + first, partners.y + first, chunk,
                          rule_, directions_, 0, classes_, shared_);
      const int32_t firstNone = directions_.count * rule_.classes;
      kept += shared_.empty() ? KeepClassed(classes_, partners.at + first, chunk, firstNone,
                                            pairs_.data() + kept)
                              : DirectionEntriesOf(classes_, partners.at + first, chunk, firstNone,
                                                   shared_, rule_.classes, pairs_.data() + kept);
      continue;
    }
    ClassifyPairs(points_.x[i], points_.y[i], partners.x + first, partners.y + first, chunk, rule_,
                  0, classes_);
    kept += KeepClassed(classes_, partners.at + first, chunk, rule_.classes, pairs_.data() + kept);
  }
  return {pairs_.data(), kept, count};
}
