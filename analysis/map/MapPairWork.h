// The pair work of the semivariogram map for the kernel's threads
// (kernel/PairThreads.h): row i holds the ordered pairs (i, j), j != i, of
// point i with its candidates (MapNeighbours.h) in ascending j, and the
// map's cells are shared among owners in ranges of consecutive cells, each
// owner adding its cells' pairs in row order, so that every cell gets its
// pairs in the order of the plain loop over i, then j.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/kernel/PairThreads.h"
#include "analysis/map/MapCellSums.h"
#include "analysis/map/MapLayout.h"
#include "analysis/map/MapNeighbours.h"

// The points as the map reads them: per place in the neighbours' order a
// record of x, y and the values, `stride` doubles.
struct MapRecords {
  const double* records = nullptr;
  int64_t stride = 0;
  int32_t properties = 0;
};

// The map's sums, laid out as SemivariogramMap holds them; `pairs` null
// when no value is missing, `counts` null otherwise.
struct MapSums {
  double* sums = nullptr;
  int64_t* counts = nullptr;
  int64_t* pairs = nullptr;
};

// The most owners of the map's cells.
constexpr int kMaxMapOwners = 64;

// The first cell of each of `owners` owners (at most as many as there are
// cells) and the end of the last: consecutive cells, their loads (the
// pairs expected in each cell, from a sample of the points) about even.
std::vector<int32_t> MapOwnerRanges(const MapNeighbours& neighbours, const MapLayout& layout,
                                    const MapRecords& records, int owners);

class MapPairWork : public PairWork {
 public:
  // The owners' cells from ownerStarts (MapOwnerRanges), a block holding
  // about `blockCandidates` candidates. Owner g adds to sums[g]: the whole
  // map's arrays, or with `ownRanges` arrays of its own for its range of
  // cells only, which its first cell starts (so that no two owners write
  // to one cache line). Keeps references to all.
  MapPairWork(const MapNeighbours& neighbours, const MapLayout& layout, const MapRecords& records,
              const std::vector<int32_t>& ownerStarts, const ThreadPlan& plan,
              int64_t blockCandidates, const std::vector<MapSums>& sums, bool ownRanges);

  int32_t BlockEnd(int32_t begin) override;
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

 private:
  // A block's pairs in the map, row by row and within a row owner by
  // owner, each owner's in pair order: their cells (in the owner's
  // arrays) and partners' places, and per row and owner where its pairs end.
  struct Block {
    std::vector<int32_t> pairCells;
    std::vector<int32_t> partners;
    std::vector<size_t> ends;  // row r's owner g at r * owners + g
  };
  // A worker's scratch: the cells of a row's candidates, the pairs kept.
  struct Scratch {
    std::vector<int32_t> cells;
    std::vector<int32_t> keptCells;
    std::vector<int32_t> keptPartners;
  };

  const MapNeighbours& neighbours_;
  const MapLayout& layout_;
  const MapRecords records_;
  const int owners_;
  const int64_t blockCandidates_;
  const std::vector<MapSums>& sums_;
  const AddPairsLoop addPairs_;
  std::vector<uint8_t> ownerOfCell_;  // when several owners
  std::vector<int32_t> cellShift_;    // per owner: what its cells are less in its arrays
  std::vector<Block> blocks_;         // per slot
  std::vector<Scratch> scratch_;      // per worker
};
