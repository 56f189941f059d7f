#include "analysis/kernel/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// How much wider than the maximum distance a cell is: room for the rounding
// of the cell a point is put in (at most a few 1e-7 of a cell) and of the
// distances. Two cells with one between them are then farther apart than the
// maximum distance.
constexpr double kCellWidening = 1 + 1e-5;

}  // namespace

bool PointGrid::Plan(const PairPoints& points, double maxDistance) {
  const int32_t n = points.count;
  if (n < 1 || !(maxDistance > 0)) return false;
  const auto [xMin, xMax] = std::minmax_element(points.x, points.x + n);
  const auto [yMin, yMax] = std::minmax_element(points.y, points.y + n);
  const double x0 = *xMin;
  const double y0 = *yMin;
  const double width = *xMax - x0;
  const double height = *yMax - y0;
  if (!std::isfinite(width) || !std::isfinite(height)) return false;

  // No more cells than half the points, so that a cell holds two on average.
  const double maxCells = std::max(1, n / 2);
  double side = std::max({maxDistance * kCellWidening, std::sqrt(width * height / maxCells),
                          std::max(width, height) / maxCells});
  const auto cellsFor = [&](double s) {
    return (std::floor(width / s) + 1) * (std::floor(height / s) + 1);
  };
  while (cellsFor(side) > maxCells) side *= 2;
  columns_ = static_cast<int32_t>(std::floor(width / side)) + 1;
  rows_ = static_cast<int32_t>(std::floor(height / side)) + 1;

  const int64_t cells = int64_t{columns_} * rows_;
  cellOf_.resize(static_cast<size_t>(n));
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t column = std::min(columns_ - 1, static_cast<int32_t>((points.x[i] - x0) / side));
    const int32_t row = std::min(rows_ - 1, static_cast<int32_t>((points.y[i] - y0) / side));
    const int32_t cell = row * columns_ + column;
    cellOf_[static_cast<size_t>(i)] = cell;
    cellStart_[static_cast<size_t>(cell) + 1] += 1;
  }
  for (int64_t c = 0; c < cells; ++c) {
    cellStart_[static_cast<size_t>(c) + 1] += cellStart_[static_cast<size_t>(c)];
  }

  // The length of every neighbourhood list, and from them the pairs: every
  // point is in its own list and every pair in two.
  listStart_.assign(static_cast<size_t>(cells) + 1, 0);
  int64_t ordered = 0;
  for (int32_t row = 0; row < rows_; ++row) {
    for (int32_t column = 0; column < columns_; ++column) {
      const int32_t cell = row * columns_ + column;
      int64_t near = 0;
      for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r) {
        const int32_t first = r * columns_ + std::max(0, column - 1);
        const int32_t last = r * columns_ + std::min(columns_ - 1, column + 1);
        near += cellStart_[static_cast<size_t>(last) + 1] - cellStart_[static_cast<size_t>(first)];
      }
      listStart_[static_cast<size_t>(cell) + 1] = listStart_[static_cast<size_t>(cell)] + near;
      ordered += near * (cellStart_[static_cast<size_t>(cell) + 1] -
                         cellStart_[static_cast<size_t>(cell)]);
    }
  }
  examined_ = (ordered - n) / 2;
  return true;
}

void PointGrid::Fill(const PairPoints& points) {
  const int32_t n = points.count;
  lanes_ = points.lanes;
  const int32_t groups = GroupsOf(lanes_);

  // Cell by cell, within a cell by ascending index: the partners j of a row,
  // read in ascending j, then come in ascending order from each cell, which
  // the memory's prefetching follows.
  index_.resize(static_cast<size_t>(n));
  std::vector<int32_t> nextAt(cellStart_.begin(), cellStart_.end() - 1);
  for (int32_t i = 0; i < n; ++i) {
    index_[static_cast<size_t>(nextAt[static_cast<size_t>(cellOf_[static_cast<size_t>(i)])]++)] = i;
  }
  std::vector<int32_t> atOf(static_cast<size_t>(n));
  values_.resize(static_cast<size_t>(n) * lanes_);
  present_.resize(points.present != nullptr ? static_cast<size_t>(n) * groups : 0);
  for (int32_t at = 0; at < n; ++at) {
    const int32_t i = index_[static_cast<size_t>(at)];
    atOf[static_cast<size_t>(i)] = at;
    std::copy_n(points.values + static_cast<int64_t>(i) * lanes_, lanes_,
                values_.begin() + static_cast<int64_t>(at) * lanes_);
    if (points.present != nullptr) {
      std::copy_n(points.present + static_cast<int64_t>(i) * groups, groups,
                  present_.begin() + static_cast<int64_t>(at) * groups);
    }
  }

  // Taken in ascending point index, so that every list has its points in
  // that order: point i belongs to the list of every cell around its own.
  const size_t listed = static_cast<size_t>(listStart_.back());
  listX_.resize(listed);
  listY_.resize(listed);
  listAt_.resize(listed);
  std::vector<int64_t> nextListed(listStart_.begin(), listStart_.end() - 1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cell = cellOf_[static_cast<size_t>(i)];
    const int32_t row = cell / columns_;
    const int32_t column = cell % columns_;
    for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r) {
      for (int32_t c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c) {
        const size_t slot =
            static_cast<size_t>(nextListed[static_cast<size_t>(r * columns_ + c)]++);
        listX_[slot] = points.x[i];
        listY_[slot] = points.y[i];
        listAt_[slot] = atOf[static_cast<size_t>(i)];
      }
    }
  }
}

PointGrid::Partners PointGrid::PartnersOf(int32_t i) const {
  const int32_t cell = cellOf_[static_cast<size_t>(i)];
  const int32_t* first = listAt_.data() + listStart_[static_cast<size_t>(cell)];
  const int32_t* last = listAt_.data() + listStart_[static_cast<size_t>(cell) + 1];
  const int32_t* after = std::upper_bound(first, last, i, [this](int32_t point, int32_t at) {
    return point < index_[static_cast<size_t>(at)];
  });
  const int64_t offset = after - listAt_.data();
  return {listX_.data() + offset, listY_.data() + offset, after,
          static_cast<int32_t>(last - after)};
}

PointValues PointGrid::Values() const {
  PointValues values;
  values.values = values_.data();
  values.present = present_.empty() ? nullptr : present_.data();
  values.lanes = lanes_;
  return values;
}
