// A uniform grid of square cells over the points, so that the pairs closer
// than the maximum distance are found without looking at the others: the
// partners within reach of a point lie in its cell's neighbourhood.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ArrangeInPlace.h"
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
// copy of them. The partners j > i of a point i are then, in each cell of
// its neighbourhood, one run at the end of the cell's points. Beyond the
// points it costs 12 bytes per point.
class PointGrid {
 public:
  PointGrid() = default;
  PointGrid(PointGrid&&) = default;
  PointGrid& operator=(PointGrid&&) = default;  // a vector's move keeps its memory
  PointGrid(const PointGrid&) = delete;
  PointGrid& operator=(const PointGrid&) = delete;

  // Lays out the cells for `points` and the maximum distance (metres, > 0)
  // and counts the points per cell; takes the grid's memory but for the
  // cell copy of unrearrangeable points. False when no grid fits: the extent of
  // the points is not a finite number. May throw std::bad_alloc.
  bool Plan(const PairPoints& points, double maxDistance);

  // The pairs i < j in each other's neighbourhood: those the grid path looks at.
  int64_t examinedPairs() const { return examined_; }

  // Puts the points in cell order. May throw std::bad_alloc, and then has
  // moved nothing.
  void Fill(const PairPoints& points);

  // A run of positions in cell order.
  struct Run {
    int32_t begin;
    int32_t end;
  };
  // The most cells in a neighbourhood.
  static constexpr int kNeighbourCells = 9;
  // Point i's position in cell order and, in `runs`, for every cell of its
  // neighbourhood the positions of its points j > i; returns how many cells.
  int NeighbourRuns(int32_t i, Run* runs) const;
  int32_t PositionOf(int32_t i) const { return positionOf_[i]; }
  const int32_t* positionOf() const { return positionOf_; }

  // The points in cell order: coordinates, and the point at each position.
  const double* x() const { return arrays_.x; }
  const double* y() const { return arrays_.y; }
  const int32_t* pointAt() const { return pointAt_; }
  // The values and presence of the points in cell order.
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
  ArrangedArrays arrays_;
  // The copy, when the caller keeps its arrays.
  std::vector<double> ownX_, ownY_, ownValues_;
  std::vector<uint8_t> ownPresent_;
};
