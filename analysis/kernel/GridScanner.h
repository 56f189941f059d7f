// The partners of one point after another through a PointGrid: for row i,
// the points j > i of its neighbourhood that get a class, in ascending j with
// their class. The grid decides which pairs are looked at, never their order.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/DirectionEntries.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairsInReach.h"
#include "analysis/kernel/PointGrid.h"
#include "analysis/kernel/SemivariogramKernel.h"

// With copied lists a row's partners are the end of its cell's list, their
// coordinates read with it in single precision (PairsInReach.h). With
// compact lists they are classified cell by cell, where their coordinates
// lie one after the other: in each of the nine cells the points after i,
// which follow each other as a cell holds its points in ascending index.
// The classes go to a scratch array at the points' offsets in the
// neighbourhood, and the cell's list, which has those offsets in ascending
// point index, then reads them back in pair order.
//
// One scanner per thread, given rows in ascending order: where cells hold
// many points it keeps, per cell, where the points after the last row
// begin, else it looks that up.
class GridScanner {
 public:
  // Keeps references to the first two. With directions, a pair's entries are
  // those of DirectionEntriesOf, one per direction it lies in.
  GridScanner(const PointGrid& grid, const LagRule& rule, const DirectionRule& directions = {});

  struct Row {
    const PairEntry* pairs;  // valid until the next Scan, or in the space given
    int32_t count;
    int64_t examined;  // the pairs looked at
    int32_t position;  // the row's own position in the grid's values
  };
  // Where a row's pairs may be written instead of the scanner's own buffer.
  class RowSpace {
   public:
    // Room for `entries` entries, valid until the row is taken. May throw
    // std::bad_alloc.
    virtual PairEntry* Room(size_t entries) = 0;

   protected:
    ~RowSpace() = default;
  };

  // The pairs of point i with a class: the partner's position in the grid's
  // values and the class, in ascending partner index; written to `space`
  // when given. May throw std::bad_alloc.
  Row Scan(int32_t i, RowSpace* space = nullptr);

  // With directions: whether some pair scanned so far had a lag class, in a
  // direction or not.
  bool anyPairClassed() const { return classed_; }

 private:
  // The position of the first point after i in `cell`, from where the last
  // row left it.
  int32_t FirstAfter(int32_t cell, int32_t i);
  // Puts the classes of the pairs of point (xi, yi) with the partners at
  // positions first .. first + count - 1 into scratch_ from `offset` on.
  void Classify(double xi, double yi, int32_t first, int32_t count, int32_t offset);
  // The kept pairs of the `count` entries of a compact list from `list` on
  // into out_, whose classes Classify put in scratch_; returns how many.
  template <typename Entry>
  int32_t KeepCompact(const Entry* list, const NeighbourhoodBands& bands, int32_t count);
  // The same for the `count` entries of a copied list from `from` on, with
  // offsets `offsets`, classified here.
  template <typename Offset>
  int32_t KeepCopied(const FloatRow& row, const Offset* offsets, const NeighbourhoodBands& bands,
                     int64_t from, int32_t count);

  const PointGrid& grid_;
  const LagRule& rule_;
  const DirectionRule directions_;
  int32_t firstNone_ = 0;
  static constexpr int32_t kChunk = kNearChunk;
  int32_t classes_[kChunk];
  // Copied lists: the partners of a chunk that may be in reach.
  FloatReach reach_;
  int32_t nearPositions_[kChunk + 16];
  float nearSquares_[kChunk + 16];
  double nearX_[kChunk];  // with directions: their coordinates
  double nearY_[kChunk];
  // A kept place per cell where cells hold this many points on average.
  static constexpr int64_t kPointsPerKeptPlace = 16;
  std::vector<int32_t> firstAfter_;  // per cell, or empty
  std::vector<int32_t> scratch_;     // per offset in the neighbourhood: its class
  // With directions: the pairs of the row in several directions, their t the
  // offset in the neighbourhood; scratch_ holds firstNone_ + 1 + their index.
  std::vector<SharedPair> shared_;
  std::vector<SharedPair> cellShared_;  // of one cell or chunk
  // As long as the longest neighbourhood scanned so far, times the directions.
  std::vector<PairEntry> pairs_;
  PairEntry* out_ = nullptr;  // where the row's pairs go
  bool classed_ = false;
};
