// The pair work of the grid path for PairThreads.h: each row's partners come
// from its neighbourhood in a PointGrid, and go to one owner of all classes
// or to several.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/kernel/BlockEntries.h"
#include "analysis/kernel/GridScanner.h"
#include "analysis/kernel/OwnerSums.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/kernel/PointGrid.h"
#include "analysis/kernel/SemivariogramKernel.h"

class GridWork : public PairWork {
 public:
  // Blocks of about `blockWork` pairs looked at; the pairs go to the owners
  // of `ownerSums`, or with one owner (null) to `sums`; with directions,
  // split by direction (DirectionEntries.h).
  GridWork(const PointGrid& grid, const PairPoints& points, const LagRule& rule,
           const ThreadPlan& plan, int64_t blockWork, const OwnerSums* ownerSums,
           const ClassSums& sums, const DirectionRule& directions = {});

  int32_t BlockEnd(int32_t begin) override;
  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override;
  void Accumulate(int owner, int slot, int32_t begin, int32_t end) override;

  // After a run with directions: whether some pair had a lag class, in a
  // direction or not.
  bool AnyPairClassed() const;

 private:
  const PointGrid& grid_;
  const PairPoints& points_;
  const LagRule& rule_;
  const DirectionRule directions_;
  const int64_t blockWork_;
  const OwnerSums* ownerSums_;
  ClassSums sums_;
  SlotEntries blocks_;
  std::vector<std::unique_ptr<GridScanner>> scanners_;  // per worker, made on first use
  double workPerPair_ = 0;
  double workPerRow_ = 0;
};
