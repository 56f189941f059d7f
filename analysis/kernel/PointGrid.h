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
// order. A list entry is the point's offset in its neighbourhood: 2 bytes
// where no neighbourhood holds more than 65,536 points, else 4. Beyond the
// points the grid costs 12 bytes per point and 9 x 2 (or 9 x 4) for the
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
  // Lists take 2-byte entries where no neighbourhood holds more than
  // `narrowPoints` points (tests lower it to try the wide ones).
  bool Plan(const PairPoints& points, double maxDistance, int32_t narrowPoints = 65536);

  // The pairs i < j in each other's neighbourhood: those the grid path looks at.
  int64_t examinedPairs() const { return examined_; }

  // Puts the points in cell order and lists the neighbourhoods. May throw
  // std::bad_alloc, and then has moved nothing.
  void Fill(const PairPoints& points);

  // A cell's neighbourhood: up to three bands, each a row of up to three
  // cells and contiguous in cell order. A point's offset in the
  // neighbourhood counts through the bands one after the other.
  struct Bands {
    int32_t start[3];   // the position of each band's first point
    int32_t offset[3];  // its offset; INT32_MAX for a band that is not there
    int32_t points;     // in all bands
    int32_t PositionAt(int32_t offset) const {
      const int band = (offset >= this->offset[1]) + (offset >= this->offset[2]);
      return start[band] + (offset - this->offset[band]);
    }
  };
  // The partners j > i of point i in its neighbourhood, in ascending j:
  // `count` of them from entry `first` of its cell's list.
  struct Partners {
    int32_t first;
    int32_t count;
    int64_t list;  // where the cell's list starts
    Bands bands;
  };
  Partners PartnersOf(int32_t i) const;
  // The positions of `count` partners from partner `from` on into `at`.
  void PositionsOf(const Partners& partners, int32_t from, int32_t count, int32_t* at) const;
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
  bool narrow_ = false;  // 2-byte entries
  std::vector<uint16_t> narrowList_;
  std::vector<int32_t> wideList_;

  Bands BandsOf(int32_t cell) const;
  int32_t EntryAt(int64_t slot, const Bands& bands) const {
    return narrow_ ? bands.PositionAt(narrowList_[static_cast<size_t>(slot)])
                   : bands.PositionAt(wideList_[static_cast<size_t>(slot)]);
  }
  ArrangedArrays arrays_;
  // The copy, when the caller keeps its arrays.
  std::vector<double> ownX_, ownY_, ownValues_;
  std::vector<uint8_t> ownPresent_;
};
