// The pair work of the all-pairs loop for PairThreads.h: every pair (i, j > i)
// is classified, a row's pairs in ascending j, and added up by one owner of
// all classes or by several.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/kernel/BlockEntries.h"
#include "analysis/kernel/OwnerSums.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/kernel/SemivariogramKernel.h"

// The rows of the all-pairs loop and their blocks, as both works below take them.
class AllPairsRows {
 public:
  // Blocks of about `blockWork` pairs; keeps references to the points and the rule.
  AllPairsRows(const PairPoints& points, const LagRule& rule, int64_t blockWork);

  int32_t BlockEnd(int32_t begin) const;
  // The classes of the pairs (i, j > i) into classes[j - i - 1]; returns how many.
  int32_t Classify(int32_t i, int32_t* classes) const;

  const PairPoints& points() const { return points_; }

 private:
  const PairPoints& points_;
  const LagRule& rule_;
  const int64_t blockWork_;
};

// All classes in one owner: a block's classes are one array in pair order,
// read back in the same order.
class AllPairsWork : public PairWork {
 public:
  // Blocks of about `blockWork` pairs in `slots` buffers, added to `sums`.
  AllPairsWork(const PairPoints& points, const LagRule& rule, const ClassSums& sums,
               int64_t blockWork, int slots);

  int32_t BlockEnd(int32_t begin) override { return rows_.BlockEnd(begin); }
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

 private:
  const AllPairsRows rows_;
  const ClassSums sums_;
  std::vector<std::unique_ptr<int32_t[]>> classes_;  // per slot
};

// The classes spread over several owners, each adding its own pairs.
class AllPairsToOwners : public PairWork {
 public:
  AllPairsToOwners(const PairPoints& points, const LagRule& rule, const OwnerSums& sums,
                   const ThreadPlan& plan, int64_t blockWork);

  int32_t BlockEnd(int32_t begin) override { return rows_.BlockEnd(begin); }
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

 private:
  const AllPairsRows rows_;
  const int32_t classes_;  // K
  const OwnerSums& sums_;
  SlotEntries blocks_;
  std::vector<std::vector<int32_t>> rowClasses_;  // per worker
  std::vector<std::vector<PairEntry>> rowPairs_;  // per worker
};
