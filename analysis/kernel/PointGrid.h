// A uniform grid of square cells over the points, so that the pairs closer
// than the maximum distance are found without looking at the others: the
// partners within reach of a point lie in its cell's neighbourhood.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

// The cells are a little wider than the maximum distance (wider still when
// that would give more cells than half the points), so the partners within
// reach of a point lie in its own cell and the eight around it: its
// neighbourhood.
//
// For every cell the grid lists the points of its neighbourhood in ascending
// point index, with their coordinates, so that the partners j > i of a point
// i are one run at the end of its cell's list: classified in one vectorised
// pass and handed on in pair order. That costs 9 x 20 bytes per point.
class PointGrid {
 public:
  // Lays out the cells for `points` and the maximum distance (metres, > 0)
  // and counts the points per cell. False when no grid fits: the extent of
  // the points is not a finite number. May throw std::bad_alloc.
  bool Plan(const PairPoints& points, double maxDistance);

  // The pairs i < j in each other's neighbourhood: those the grid path looks at.
  int64_t examinedPairs() const { return examined_; }

  // Copies the values and presence of the points into cell order and lists
  // the neighbourhoods. May throw std::bad_alloc.
  void Fill(const PairPoints& points);

  // The neighbourhood list of point i's cell from the first point j > i on:
  // `count` points, their coordinates at x[t], y[t] and their values at
  // position at[t] of Values().
  struct Partners {
    const double* x;
    const double* y;
    const int32_t* at;
    int32_t count;
  };
  Partners PartnersOf(int32_t i) const;

  // The values and presence of the points in cell order.
  PointValues Values() const;

 private:
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  int32_t lanes_ = 0;
  int64_t examined_ = 0;
  std::vector<int32_t> cellOf_;     // per point
  std::vector<int32_t> cellStart_;  // per cell, and the end: its points in cell order
  std::vector<int32_t> index_;      // per position in cell order: the point
  std::vector<double> values_;
  std::vector<uint8_t> present_;
  // The neighbourhood lists, one after the other: cell c's from listStart_[c].
  std::vector<int64_t> listStart_;
  std::vector<double> listX_, listY_;
  std::vector<int32_t> listAt_;  // the position in cell order
};
