// The pair work of the all-pairs loop in a directional run: every pair
// (i, j > i) is classified by distance, then split by direction
// (DirectionEntries.h) into entries that go to one owner of all classes or
// to several.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/AllPairsWork.h"
#include "analysis/kernel/BlockEntries.h"
#include "analysis/kernel/OwnerSums.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/kernel/SemivariogramKernel.h"

class AllPairsByDirection : public PairWork {
 public:
  // Blocks of about `blockWork` pairs; the entries go to the owners of
  // `ownerSums`, or with one owner (null) to `sums`.
  AllPairsByDirection(const PairPoints& points, const LagRule& rule,
                      const DirectionRule& directions, const ThreadPlan& plan, int64_t blockWork,
                      const OwnerSums* ownerSums, const ClassSums& sums);

  int32_t BlockEnd(int32_t begin) override { return rows_.BlockEnd(begin); }
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

 private:
  const AllPairsRows rows_;
  const LagRule& rule_;
  const DirectionRule directions_;
  const OwnerSums* ownerSums_;
  const ClassSums sums_;
  SlotEntries blocks_;
  std::vector<std::vector<int32_t>> rowClasses_;  // per worker
  std::vector<std::vector<PairEntry>> rowPairs_;  // per worker
};
