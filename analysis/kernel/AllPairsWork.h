// The pair work of the all-pairs loop for PairThreads.h: every pair (i, j > i)
// is classified, a row's pairs in ascending j, and added up by one owner of
// all classes or by several.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/kernel/BlockEntries.h"
#include "analysis/kernel/OwnedPairs.h"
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
  const LagRule& rule() const { return rule_; }
  int32_t classCount() const { return rule_.classes; }

 private:
  const PairPoints& points_;
  const LagRule& rule_;
  const int64_t blockWork_;
};

// The most classes, those without class included, whose pairs the
// all-pairs loop sorts by class for several owners.
constexpr int32_t kMaxSortedCodes = 4096 + 16;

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

// The classes spread over several owners, each reading only its own pairs
// of a block: with up to kMaxMaskedClasses classes the block holds one bit
// per pair and class (ClassMasks.h), with more its pairs sorted by class,
// each class's in pair order.
class AllPairsToOwners : public PairWork {
 public:
  AllPairsToOwners(const PairPoints& points, const LagRule& rule, const OwnerSums& sums,
                   const ThreadPlan& plan, int64_t blockWork);

  int32_t BlockEnd(int32_t begin) override { return rows_.BlockEnd(begin); }
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

 private:
  int64_t ClassifyMasks(int worker, int slot, int32_t begin, int32_t end);
  void AccumulateMasks(int owner, int slot, int32_t begin, int32_t end) const;

  struct Block {
    // When masked: per class its rows' masks one after the other, `words`
    // words a class; each row's from a word of its own on.
    std::vector<uint64_t> masks;
    int64_t words = 0;
    std::unique_ptr<int32_t[]> classes;   // per pair in pair order
    std::unique_ptr<int32_t[]> partners;  // per pair, by class, each class in pair order
    std::vector<int64_t> counts;          // per copy and class (K + NoClassSlots(K) a copy)
    // Per row and class: the end of the row's partners of the class.
    std::vector<int32_t> rowEnds;
    std::vector<int32_t> starts;  // per class: where its partners start
  };
  const AllPairsRows rows_;
  const OwnerSums& sums_;
  const bool counted_;  // whether the counts go to the owners (no value missing)
  const bool masked_;
  // When not 0: the points' values with their unused lanes dropped in place
  // (UnusedLanes.h), `kept_` lanes each, for the owners' reads.
  int32_t kept_ = 0;
  int32_t codes_ = 0;                                 // K + NoClassSlots(K)
  std::vector<Block> blocks_;                         // per slot
  std::vector<std::unique_ptr<uint8_t[]>> rowBytes_;  // per worker, when masked
};
