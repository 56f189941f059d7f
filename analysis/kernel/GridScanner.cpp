/*
 * Finds, for one point at a time, the later points of its grid neighbourhood that fall in a lag
 * class, and writes them as position and class entries. Scan first counts, cell by cell, the
 * points up to i, which gives the place in the cell's list where the later partners begin. With
 * compact lists that same pass leaves codes in scratch_, which KeepCompact reads back in list
 * order; with copied lists KeepCopied classifies the partners itself, chunk by chunk. Both write
 * through out_, so Scan sets it before calling either.
 */
#include "analysis/kernel/GridScanner.h"

#include <algorithm>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/PairClasses.h"
#include "analysis/kernel/PairsInReach.h"

// firstNone_ is the first code that stands for no class. With 4 directions and 5 classes it is 20,
// and a pair of class 3 in direction 2 has code 2 x 5 + 3 = 13.
GridScanner::GridScanner(const PointGrid& grid, const LagRule& rule,
                         const DirectionRule& directions)
    : grid_(grid),
      rule_(rule),
      directions_(directions),
      firstNone_(directions.count > 0 ? directions.count * rule.classes : rule.classes),
      reach_(FloatReachOf(grid.side(), rule)) {
  // Where cells hold few points a lookup costs little, and a place per cell
  // would cost more memory than the cells are worth.
  if (int64_t{grid.cells()} * kPointsPerKeptPlace > grid.points()) return;
  // Reached from an average of 16 points per cell on: 100 cells need 1600 points. Below that
  // firstAfter_ stays empty, which FirstAfter and Scan take as the sign that no places are kept.
  firstAfter_.resize(static_cast<size_t>(grid.cells()));
  for (int32_t cell = 0; cell < grid.cells(); ++cell) {
    firstAfter_[static_cast<size_t>(cell)] = grid.CellBegin(cell);
  }
}

int32_t GridScanner::FirstAfter(int32_t cell, int32_t i) {
  const int32_t begin = grid_.CellBegin(cell);
  const int32_t end = grid_.CellEnd(cell);
  const int32_t* pointAt = grid_.pointAt();
  if (firstAfter_.empty()) {
    return static_cast<int32_t>(std::upper_bound(pointAt + begin, pointAt + end, i) - pointAt);
  }
  int32_t first = firstAfter_[static_cast<size_t>(cell)];
  // The kept place lies too far on if the point just before it is already after i. In a cell with
  // points 3, 8, 12 and the place at 12, row 5 finds 8 > 5 and searches again. The test against
  // begin keeps the look back inside the cell.
  if (first > begin && pointAt[first - 1] > i) {
    // An earlier row than the last: looked up afresh.
    first = static_cast<int32_t>(std::upper_bound(pointAt + begin, pointAt + end, i) - pointAt);
  }
  // Each cell's points are passed over once per scanner.
  while (first < end && pointAt[first] <= i) ++first;
  firstAfter_[static_cast<size_t>(cell)] = first;
  return first;
}

void GridScanner::Classify(double xi, double yi, int32_t first, int32_t count, int32_t offset) {
  const double* x = grid_.x() + first;
  const double* y = grid_.y() + first;
  int32_t* classes = scratch_.data() + offset;
  if (directions_.count == 0) {
    ClassifyPairs(xi, yi, x, y, count, rule_, 0, classes);
    return;
  }
  // ClassifyByDirection appends, so pairs left from the cell before would be recorded again under
  // this cell's offsets.
  cellShared_.clear();
  const bool classed =
      ClassifyByDirection(xi, yi, x, y, count, rule_, directions_, 0, classes, cellShared_);
  classed_ = classed_ || classed;
  for (const SharedPair& pair : cellShared_) {
    // The index is the size before the push, so the first shared pair of a row gets firstNone_ +
    // 1. The mask of 0 gives pairs without a class exactly firstNone_, which leaves the codes
    // above it free for this.
    classes[pair.t] = firstNone_ + 1 + static_cast<int32_t>(shared_.size());
    shared_.push_back({offset + pair.t, pair.k, pair.mask});
  }
}

template <typename Entry>
int32_t GridScanner::KeepCompact(const Entry* list, const NeighbourhoodBands& bands,
                                 int32_t count) {
  const int32_t* scratch = scratch_.data();
  if (directions_.count > 0) {
    int32_t kept = 0;
    for (int32_t t = 0; t < count; ++t) {
      const int32_t offset = list[t];
      const int32_t code = scratch[offset];
      if (code < firstNone_) {
        out_[kept++] = {bands.PositionAt(offset), code};
      } else if (code > firstNone_) {
        const int32_t position = bands.PositionAt(offset);
        const SharedPair& pair = shared_[static_cast<size_t>(code - firstNone_ - 1)];
        // Each step clears the lowest set bit, so directions come out ascending: mask 101 in
        // binary with 5 classes and k = 3 gives the classes 3 and 13.
        for (uint64_t mask = pair.mask; mask != 0; mask &= mask - 1) {
          out_[kept++] = {position, __builtin_ctzll(mask) * rule_.classes + pair.k};
        }
      }
    }
    return kept;
  }
  return KeepListed(list, count, scratch, bands, firstNone_, out_);
}

template <typename Offset>
int32_t GridScanner::KeepCopied(const FloatRow& row, const Offset* offsets,
                                const NeighbourhoodBands& bands, int64_t from, int32_t count) {
  const float* x = grid_.listX() + from;
  const float* y = grid_.listY() + from;
  int32_t kept = 0;
  for (int32_t first = 0; first < count; first += kChunk) {
    const int32_t chunk = std::min(kChunk, count - first);
    PairEntry* out = out_ + kept;
    if (directions_.count == 0) {
      kept += KeepNearPartners(row, x + first, y + first, offsets + first, chunk, bands, grid_.x(),
                               grid_.y(), rule_, reach_, out);
      continue;
    }
    const int32_t near = FindNearPartners(row, x + first, y + first, offsets + first, chunk, bands,
                                          reach_, nearPositions_, nearSquares_);
    // A pair's directions need its separation in double precision: the
    // coordinates of those that may be in reach from the points.
    for (int32_t c = 0; c < near; ++c) {
      nearX_[c] = grid_.x()[nearPositions_[c]];
      nearY_[c] = grid_.y()[nearPositions_[c]];
    }
    cellShared_.clear();
    const bool classed = ClassifyByDirection(row.x, row.y, nearX_, nearY_, near, rule_, directions_,
                                             0, classes_, cellShared_);
    classed_ = classed_ || classed;
    // KeepClassed would drop the pairs in several directions, as their code is one without a
    // class; it serves only when the chunk has none.
    kept += cellShared_.empty() ? KeepClassed(classes_, nearPositions_, near, firstNone_, out)
                                : DirectionEntriesOf(classes_, nearPositions_, near, firstNone_,
                                                     cellShared_, rule_.classes, out);
  }
  return kept;
}

GridScanner::Row GridScanner::Scan(int32_t i, RowSpace* space) {
  const PointGrid::Neighbourhood near = grid_.NeighbourhoodOf(grid_.CellOf(i));
  const NeighbourhoodBands& bands = near.bands;
  const bool copied = grid_.copied();
  // Grown before any Classify call, which writes through a plain pointer. Codes of earlier rows
  // stay in it, but the list is read only from the first point after i, whose offsets are all
  // written anew.
  if (!copied && scratch_.size() < static_cast<size_t>(bands.points)) {
    scratch_.resize(static_cast<size_t>(bands.points));
  }
  const int32_t at = grid_.PositionOf(i);
  const double xi = grid_.x()[at];
  const double yi = grid_.y()[at];

  // The nine cells' places and coordinates lie anywhere in memory: they are
  // asked for all at once before the first is needed.
  if (!copied) {
    for (int32_t c = 0; c < near.cellCount; ++c) {
      const int32_t cell = near.cells[c];
      const int32_t first =
          firstAfter_.empty() ? grid_.CellBegin(cell) : firstAfter_[static_cast<size_t>(cell)];
      __builtin_prefetch(grid_.pointAt() + first);
      __builtin_prefetch(grid_.x() + first);
      __builtin_prefetch(grid_.y() + first);
    }
  }

  // The points up to i come first in the list: as many as there are before
  // the first point after i in each cell. With compact lists the points
  // after i are classified on the way.
  shared_.clear();
  int32_t before = 0;
  for (int32_t c = 0; c < near.cellCount; ++c) {
    const int32_t cell = near.cells[c];
    const int32_t first = FirstAfter(cell, i);
    // Point i counts itself here, since FirstAfter gives the first index above i. Cells with 4, 0
    // and 2 points up to i make 6, and the partners start at the list's seventh entry.
    before += first - grid_.CellBegin(cell);
    if (copied) continue;
    const int band = near.bandOf[c];
    const int32_t offset = bands.OffsetOf(first, band);
    Classify(xi, yi, first, grid_.CellEnd(cell) - first, offset);
  }

  const int32_t count = bands.points - before;
  // A pair can give one entry per direction, so 100 partners in 4 directions ask for 408 entries.
  // Without directions the factor is 1, and a row without later partners still asks for 8.
  const size_t entries = static_cast<size_t>(count) * std::max(1, directions_.count) + 8;
  if (space != nullptr) {
    out_ = space->Room(entries);
  } else {
    if (pairs_.size() < entries) pairs_.resize(entries);
    out_ = pairs_.data();
  }
  const int64_t from = near.list + before;
  int32_t kept;
  if (copied) {
    const int32_t cell = grid_.CellOf(i);
    // The centre is taken off in double precision before narrowing: near 500000 a float moves in
    // steps of about 0.03, which would swamp small separations.
    const FloatRow row{xi, yi, static_cast<float>(xi - grid_.CentreX(cell)),
                       static_cast<float>(yi - grid_.CentreY(cell))};
    kept = grid_.narrow() ? KeepCopied(row, grid_.narrowList() + from, bands, from, count)
                          : KeepCopied(row, grid_.wideList() + from, bands, from, count);
  } else {
    kept = grid_.narrow() ? KeepCompact(grid_.narrowList() + from, bands, count)
                          : KeepCompact(grid_.wideList() + from, bands, count);
  }
  // With directions kept counts entries and may exceed count, the number of partners looked at.
  return {out_, kept, count, at};
}
