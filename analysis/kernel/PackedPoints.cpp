/*
 * Turns one column per property into one row of lanes per point, and hands out views that point
 * into the arrays held here without copying them.
 */
#include "analysis/kernel/PackedPoints.h"

#include <cmath>
#include <cstddef>
#include <utility>

PackedPoints::PackedPoints(std::vector<double>&& x, std::vector<double>&& y,
                           std::vector<std::vector<double>>&& values, bool missingValues)
    : count_(static_cast<int32_t>(x.size())), x_(std::move(x)), y_(std::move(y)) {
  const int32_t properties = static_cast<int32_t>(values.size());
  lanes_ = LanesFor(properties);
  const size_t n = static_cast<size_t>(count_);
  const size_t lanes = static_cast<size_t>(lanes_);
  const size_t groups = static_cast<size_t>(GroupsOf(lanes_));
  // Zero in the lanes past the last property makes their differences 0, so they add nothing to a
  // sum.
  values_.assign(n * lanes, 0.0);
  if (missingValues) present_.assign(n * groups, 0);
  for (int32_t p = 0; p < properties; ++p) {
    std::vector<double> column = std::move(values[static_cast<size_t>(p)]);
    for (size_t i = 0; i < n; ++i) {
      // With 5 properties there are 8 lanes in 2 groups: property 4 of point 2 goes to value 20,
      // its presence to the lowest bit of byte 5.
      values_[i * lanes + static_cast<size_t>(p)] = column[i];
      if (missingValues && !std::isnan(column[i])) {
        present_[i * groups + static_cast<size_t>(p / kLanesPerGroup)] |= PresenceBit(p);
      }
    }
  }
}

PairPoints PackedPoints::view() const {
  PairPoints points;
  points.count = count_;
  points.lanes = lanes_;
  points.x = x_.data();
  points.y = y_.data();
  points.values = values_.data();
  if (!present_.empty()) points.present = present_.data();
  return points;
}

PairPoints PackedPoints::GiveUp() {
  PairPoints points = view();
  points.rearrangeable = true;
  return points;
}
