#include "analysis/kernel/PointGrid.h"

#include <algorithm>
#include <cmath>

#include "analysis/kernel/PairsInReach.h"
#include "analysis/kernel/UnusedLanes.h"

namespace {

// How much wider than the maximum distance a cell is: room for the rounding
// of the cell a point is put in (at most a few 1e-7 of a cell) and of the
// distances. Two cells with one between them are then farther apart than the
// maximum distance.
constexpr double kCellWidening = 1 + 1e-5;

}  // namespace

bool PointGrid::Plan(const PairPoints& points, double maxDistance, bool compact,
                     int32_t narrowPoints) {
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
  x0_ = x0;
  y0_ = y0;
  side_ = side;
  columns_ = static_cast<int32_t>(std::floor(width / side)) + 1;
  rows_ = static_cast<int32_t>(std::floor(height / side)) + 1;

  const int64_t cells = int64_t{columns_} * rows_;
  perPoint_.resize(3 * static_cast<size_t>(n));
  cellOf_ = perPoint_.data();
  pointAt_ = cellOf_ + n;
  positionOf_ = pointAt_ + n;
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t column = std::min(columns_ - 1, static_cast<int32_t>((points.x[i] - x0) / side));
    const int32_t row = std::min(rows_ - 1, static_cast<int32_t>((points.y[i] - y0) / side));
    const int32_t cell = row * columns_ + column;
    cellOf_[i] = cell;
    cellStart_[static_cast<size_t>(cell) + 1] += 1;
  }
  for (int64_t c = 0; c < cells; ++c) {
    cellStart_[static_cast<size_t>(c) + 1] += cellStart_[static_cast<size_t>(c)];
  }

  // The points of every neighbourhood, and from them the pairs: every
  // point is in its own neighbourhood and every pair in two.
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
  narrow_ = true;
  for (int32_t cell = 0; cell < cells; ++cell) {
    if (listStart_[static_cast<size_t>(cell) + 1] - listStart_[static_cast<size_t>(cell)] >
        narrowPoints) {
      narrow_ = false;
    }
  }
  const int64_t copiedEntryBytes = static_cast<int64_t>(2 * sizeof(float)) + (narrow_ ? 2 : 4);
  copied_ = !compact && FloatOffsetsFit(side_) &&
            listStart_.back() <= kCopiedListBytes / copiedEntryBytes;
  return true;
}

void PointGrid::Fill(const PairPoints& points) {
  const int32_t n = points.count;
  const int32_t groups = GroupsOf(points.lanes);
  const bool present = points.present != nullptr;

  // Every allocation comes first, so that running out of memory moves nothing.
  const size_t listed = static_cast<size_t>(listStart_.back());
  if (copied_) {
    listX_.resize(listed);
    listY_.resize(listed);
  }
  if (narrow_) {
    narrowList_.resize(listed);
  } else {
    wideList_.resize(listed);
  }
  std::vector<bool> visited(static_cast<size_t>(n));
  arrays_.count = n;
  arrays_.lanes = points.lanes;
  if (points.rearrangeable) {
    // The caller's to give up: arranged where they are.
    arrays_.x = const_cast<double*>(points.x);
    arrays_.y = const_cast<double*>(points.y);
    arrays_.values = const_cast<double*>(points.values);
    arrays_.present = const_cast<uint8_t*>(points.present);
  } else {
    ownX_.assign(points.x, points.x + n);
    ownY_.assign(points.y, points.y + n);
    ownValues_.assign(points.values, points.values + static_cast<int64_t>(n) * points.lanes);
    if (present) {
      ownPresent_.assign(points.present, points.present + static_cast<int64_t>(n) * groups);
    }
    arrays_.x = ownX_.data();
    arrays_.y = ownY_.data();
    arrays_.values = ownValues_.data();
    arrays_.present = present ? ownPresent_.data() : nullptr;
  }

  // Cell by cell, within a cell by ascending index: a list's positions then
  // come in ascending order from each of its cells, which the memory's
  // prefetching follows.
  {
    std::vector<int32_t> nextAt(cellStart_.begin(), cellStart_.end() - 1);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t at = nextAt[static_cast<size_t>(cellOf_[i])]++;
      pointAt_[at] = i;
      positionOf_[i] = at;
    }
  }
  // Taken in ascending point index, so that every list has its points in
  // that order: point i belongs to the list of every cell around its own.
  std::vector<int64_t> nextListed(listStart_.begin(), listStart_.end() - 1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cell = cellOf_[i];
    const int32_t row = cell / columns_;
    const int32_t column = cell % columns_;
    for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r) {
      for (int32_t c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c) {
        const int32_t near = r * columns_ + c;
        const size_t slot = static_cast<size_t>(nextListed[static_cast<size_t>(near)]++);
        if (copied_) {
          listX_[slot] = static_cast<float>(points.x[i] - CentreX(near));
          listY_[slot] = static_cast<float>(points.y[i] - CentreY(near));
        }
        // Point i's band in cell `near`'s neighbourhood: its own row.
        const int band = row - std::max(0, r - 1);
        const int32_t offset = BandsOf(near).OffsetOf(positionOf_[i], band);
        if (narrow_) {
          narrowList_[slot] = static_cast<uint16_t>(offset);
        } else {
          wideList_[slot] = offset;
        }
      }
    }
  }
  ArrangeInPlace(arrays_, pointAt_, visited);
  keptLanes_ = !present && arrays_.lanes == kLanesPerGroup ? DropUnusedLanes(arrays_.values, n) : 0;
}

NeighbourhoodBands PointGrid::BandsOf(int32_t cell) const {
  const int32_t row = cell / columns_;
  const int32_t column = cell % columns_;
  const int32_t firstColumn = std::max(0, column - 1);
  const int32_t lastColumn = std::min(columns_ - 1, column + 1);
  NeighbourhoodBands bands;
  int band = 0;
  for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r, ++band) {
    const int32_t begin = cellStart_[static_cast<size_t>(r * columns_ + firstColumn)];
    const int32_t end = cellStart_[static_cast<size_t>(r * columns_ + lastColumn) + 1];
    if (band == 1) bands.second = bands.points;
    if (band == 2) bands.third = bands.points;
    bands.shift[band] = begin - bands.points;
    bands.points += end - begin;
  }
  return bands;
}

PointGrid::Neighbourhood PointGrid::NeighbourhoodOf(int32_t cell) const {
  Neighbourhood neighbourhood;
  neighbourhood.bands = BandsOf(cell);
  neighbourhood.list = listStart_[static_cast<size_t>(cell)];
  const int32_t row = cell / columns_;
  const int32_t column = cell % columns_;
  int32_t count = 0;
  int8_t band = 0;
  for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r, ++band) {
    for (int32_t c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c) {
      neighbourhood.cells[count] = r * columns_ + c;
      neighbourhood.bandOf[count] = band;
      ++count;
    }
  }
  neighbourhood.cellCount = count;
  return neighbourhood;
}

void PointGrid::PositionsOf(const Neighbourhood& neighbourhood, int32_t from, int32_t count,
                            int32_t* at) const {
  const int64_t slot = neighbourhood.list + from;
  const NeighbourhoodBands& bands = neighbourhood.bands;
  if (narrow_) {
    const uint16_t* entries = narrowList_.data() + slot;
    for (int32_t t = 0; t < count; ++t) at[t] = bands.PositionAt(entries[t]);
  } else {
    const int32_t* entries = wideList_.data() + slot;
    for (int32_t t = 0; t < count; ++t) at[t] = bands.PositionAt(entries[t]);
  }
}

PointValues PointGrid::Values() const {
  PointValues values;
  values.values = arrays_.values;
  values.present = arrays_.present;
  values.lanes = arrays_.lanes;
  values.kept = keptLanes_;
  return values;
}
