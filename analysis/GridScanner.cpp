#include "analysis/GridScanner.h"

#include <algorithm>

#include "analysis/PairClasses.h"

GridScanner::GridScanner(const PointGrid& grid, const PairPoints& points, const LagRule& rule)
    : grid_(grid), points_(points), rule_(rule) {}

GridScanner::Row GridScanner::Scan(int32_t i) {
  const PointGrid::Partners partners = grid_.PartnersOf(i);
  const int32_t count = partners.count;
  if (pairs_.size() < static_cast<size_t>(count)) pairs_.resize(static_cast<size_t>(count));
  const int32_t none = rule_.classes;
  PairEntry* out = pairs_.data();
  int32_t kept = 0;
  // In chunks whose classes stay in the first-level cache.
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = std::min(kChunk, count - first);
    ClassifyPairs(points_.x[i], points_.y[i], partners.x + first, partners.y + first, chunk, rule_,
                  0, classes_);
    // Without a branch per pair: every pair is written, and only one with a
    // class moves the end on.
    const int32_t* at = partners.at + first;
    for (int32_t t = 0; t < chunk; ++t) {
      out[kept] = {at[t], classes_[t]};
      kept += classes_[t] < none;
    }
  }
  return {out, kept, count};
}
