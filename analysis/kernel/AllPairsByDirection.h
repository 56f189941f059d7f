// The pair work of the all-pairs loop in a directional run: every pair
// (i, j > i) is classified by distance, then tested against every direction
// (DirectionEntries.h).
//
// With one owner of all classes a pair in one direction is written as the
// class d x K + k into one array in pair order, as the loop without
// directions writes k, and added up the same way; the rare pair in several
// directions (coincident points, a pair on the edge shared by two
// directions, overlapping tolerances) is kept aside and added between the
// parts of its row, so that every class still gets its pairs in pair order.
// With several owners every membership is an entry handed to its owner.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/kernel/AllPairsWork.h"
#include "analysis/kernel/BlockEntries.h"
#include "analysis/kernel/DirectionEntries.h"
#include "analysis/kernel/OwnerSums.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/kernel/SemivariogramKernel.h"

class AllPairsByDirection : public PairWork {
 public:
  // Blocks of about `blockWork` pairs; the pairs go to the owners of
  // `ownerSums`, or with one owner (null) to `sums`.
  AllPairsByDirection(const PairPoints& points, const LagRule& rule,
                      const DirectionRule& directions, const ThreadPlan& plan, int64_t blockWork,
                      const OwnerSums* ownerSums, const ClassSums& sums);

  int32_t BlockEnd(int32_t begin) override { return rows_.BlockEnd(begin); }
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

  // After the run: whether some pair had a lag class, in a direction or not.
  bool AnyPairClassed() const;

 private:
  // A pair in several directions: its place in its block's class array, its
  // lag class and its directions.
  struct BlockShared {
    int64_t at;
    int32_t k;
    uint64_t mask;
  };
  // A block of the one-owner way.
  struct Block {
    std::unique_ptr<int32_t[]> classes;  // d x K + k per pair, in pair order
    std::vector<BlockShared> shared;     // in pair order
  };
  struct Worker {
    std::vector<int32_t> classes;    // several owners: a row's classes
    std::vector<SharedPair> shared;  // a row's pairs in several directions
    std::vector<int32_t> partners;   // several owners: a row's partners j
    std::vector<PairEntry> pairs;    // several owners: a row's entries
    bool classed = false;            // some pair of its rows had a lag class
  };

  // Row i's classes (ClassifyByDirection) into `out`, its pairs in several
  // directions into worker.shared.
  void ClassifyRow(Worker& worker, int32_t i, int32_t count, int32_t* out);
  void AccumulateShared(int32_t i, int32_t t, const BlockShared& pair) const;

  const AllPairsRows rows_;
  const LagRule& rule_;
  const DirectionRule directions_;
  const int32_t noClassMask_;
  const OwnerSums* ownerSums_;
  const ClassSums sums_;
  std::vector<Block> blocks_;  // per slot, one owner
  SlotEntries entries_;        // per slot, several owners
  std::vector<Worker> workers_;
};
