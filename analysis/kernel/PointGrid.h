// A uniform grid of square cells over the points, so that the pairs closer
// than the maximum distance are found without looking at the others: the
// partners within reach of a point lie in its cell's neighbourhood.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ArrangeInPlace.h"
#include "analysis/kernel/NeighbourhoodBands.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

// The cells are a little wider than the maximum distance (wider still when
// that would give more cells than half the points), so the partners within
// reach of a point lie in its own cell and the eight around it: its
// neighbourhood.
//
// The grid holds the points once, in cell order (cells row by row, within a
// cell by ascending point index): the caller's arrays put in that order in
// place when the caller gives them up (PairPoints::rearrangeable), else a
// copy of them, the values without the lanes that no point uses where no
// value is missing (UnusedLanes.h). For every cell it lists the points of
// its neighbourhood in ascending point index, so that the partners j > i of
// a point i are one run at the end of its cell's list, in pair order. Each
// entry is the point's offset in its neighbourhood, 2 bytes where no
// neighbourhood holds more than 65,536 points, else 4 (9 x 2 or 9 x 4 per
// point). The lists come in two forms:
// - copied: each entry also holds the point's coordinates less the centre
//   of the list's cell, in single precision (8 bytes more, 9 x 10 per
//   point), so that a row's partners are read in one pass (PairsInReach.h);
//   taken while they need at most kCopiedListBytes and the cells are of a
//   size that single precision serves;
// - compact: the offsets alone; the partners are then classified cell by
//   cell and read back in pair order, which costs more time per pair.
// Beyond the points and the lists the grid costs 12 bytes per point.
constexpr int64_t kCopiedListBytes = int64_t{1} << 29;

class PointGrid {
 public:
  PointGrid() = default;
  PointGrid(PointGrid&&) = default;
  PointGrid& operator=(PointGrid&&) = default;  // a vector's move keeps its memory
  PointGrid(const PointGrid&) = delete;
  PointGrid& operator=(const PointGrid&) = delete;

  // Lays out the cells for `points` and the maximum distance (metres, > 0)
  // and counts the points per cell; takes the 12 bytes per point (Fill
  // takes the lists). False when no grid fits: the extent of the points is
  // not a finite number. May throw std::bad_alloc.
  // Lists hold the coordinates where they take at most kCopiedListBytes,
  // unless `compact`; lists take 2-byte offsets where no neighbourhood holds
  // more than `narrowPoints` points (tests lower it to try the wide ones).
  bool Plan(const PairPoints& points, double maxDistance, bool compact = false,
            int32_t narrowPoints = 65536);

  // The pairs i < j in each other's neighbourhood: those the grid path looks at.
  int64_t examinedPairs() const { return examined_; }

  // Puts the points in cell order and lists the neighbourhoods. May throw
  // std::bad_alloc, and then has moved nothing.
  void Fill(const PairPoints& points);

  // A cell's neighbourhood and its list: the offsets of its points in
  // ascending point index.
  struct Neighbourhood {
    NeighbourhoodBands bands;
    int32_t cells[9];  // band by band, each band's cells in order
    int8_t bandOf[9];
    int32_t cellCount;
    int64_t list;  // where the list starts; it has bands.points entries
  };
  int32_t CellOf(int32_t i) const { return cellOf_[i]; }
  Neighbourhood NeighbourhoodOf(int32_t cell) const;
  // The points of `cell` are at positions CellBegin .. CellEnd - 1, in
  // ascending point index.
  int32_t CellBegin(int32_t cell) const { return cellStart_[static_cast<size_t>(cell)]; }
  int32_t CellEnd(int32_t cell) const { return cellStart_[static_cast<size_t>(cell) + 1]; }
  int32_t cells() const { return static_cast<int32_t>(cellStart_.size()) - 1; }
  int32_t points() const { return cellStart_.empty() ? 0 : cellStart_.back(); }
  // Copied lists: entry t of a list holds the point's coordinates less the
  // centre of the list's cell, listX()[t], listY()[t], in single precision.
  bool copied() const { return copied_; }
  const float* listX() const { return listX_.data(); }
  const float* listY() const { return listY_.data(); }
  // The centre of `cell`, metres; a row's point less the centre of its
  // cell, in single precision, is its FloatRow (PairsInReach.h).
  double CentreX(int32_t cell) const { return x0_ + (cell % columns_ + 0.5) * side_; }
  double CentreY(int32_t cell) const { return y0_ + (cell / columns_ + 0.5) * side_; }
  // The side of the cells, metres.
  double side() const { return side_; }
  // Every list holds offsets in the neighbourhood, 2 bytes each when
  // narrow, else 4: one of the two is there.
  bool narrow() const { return narrow_; }
  const uint16_t* narrowList() const { return narrowList_.data(); }
  const int32_t* wideList() const { return wideList_.data(); }
  // The positions of `count` entries of a neighbourhood's list from entry
  // `from` on into `at`.
  void PositionsOf(const Neighbourhood& neighbourhood, int32_t from, int32_t count,
                   int32_t* at) const;
  int32_t PositionOf(int32_t i) const { return positionOf_[i]; }
  const int32_t* positionOf() const { return positionOf_; }

  // The points in cell order: coordinates, and the point at each position.
  const double* x() const { return arrays_.x; }
  const double* y() const { return arrays_.y; }
  const int32_t* pointAt() const { return pointAt_; }
  // The values and presence of the points in cell order, without the lanes
  // no point uses where no value is missing (UnusedLanes.h).
  PointValues Values() const;

 private:
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  int64_t examined_ = 0;
  std::vector<int32_t> cellStart_;  // per cell, and the end: its points in cell order
  // One block of three arrays of n, had or not had at once.
  std::vector<int32_t> perPoint_;
  int32_t* cellOf_ = nullptr;      // per point
  int32_t* pointAt_ = nullptr;     // per position in cell order: the point
  int32_t* positionOf_ = nullptr;  // per point: its position in cell order
  // The neighbourhood lists, one after the other: cell c's from listStart_[c].
  std::vector<int64_t> listStart_;
  double x0_ = 0;
  double y0_ = 0;
  double side_ = 0;
  bool copied_ = false;
  std::vector<float> listX_, listY_;
  bool narrow_ = false;  // 2-byte entries
  std::vector<uint16_t> narrowList_;
  std::vector<int32_t> wideList_;

  NeighbourhoodBands BandsOf(int32_t cell) const;
  ArrangedArrays arrays_;
  int32_t keptLanes_ = 0;  // of the values, when lanes are dropped
  // The copy, when the caller keeps its arrays.
  std::vector<double> ownX_, ownY_, ownValues_;
  std::vector<uint8_t> ownPresent_;
};
