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
// copy of them. For every cell it lists the positions of the points of its
// neighbourhood in ascending point index, so that the partners j > i of a
// point i are one run at the end of its cell's list, in pair order; their
// coordinates come from three runs of neighbouring cells, each read in
// order. Beyond the points it costs 12 bytes per point, and 9 x 4 for the
// lists.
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

  // Puts the points in cell order and lists the neighbourhoods. May throw
  // std::bad_alloc, and then has moved nothing.
  void Fill(const PairPoints& points);

  // The positions of the partners j > i of point i in its neighbourhood, in
  // ascending j: `count` of them from `at`.
  struct Partners {
    const int32_t* at;
    int32_t count;
  };
  Partners PartnersOf(int32_t i) const;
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
  // The neighbourhood lists, one after the other: cell c's from listStart_[c].
  std::vector<int64_t> listStart_;
  std::vector<int32_t> listAt_;
  ArrangedArrays arrays_;
  // The copy, when the caller keeps its arrays.
  std::vector<double> ownX_, ownY_, ownValues_;
  std::vector<uint8_t> ownPresent_;
};
