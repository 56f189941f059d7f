// Sums of their own for the owners of classes (ClassOwners.h) when several
// threads add up pairs, apart from each other so that no two threads write to
// the same cache line; copied into the run's arrays at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ClassOwners.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/kernel/ZeroedBuffer.h"

class OwnerSums {
 public:
  // For the owners of `owners` over `classes` classes of `lanes` lanes,
  // counting the pairs by presence pattern when `missing`. False when the
  // memory cannot be had.
  bool Allocate(const ClassOwners& owners, int32_t classes, int32_t lanes, bool missing);

  const ClassOwners& owners() const { return owners_; }

  ClassSums Of(int owner) const;

  // Adds every owner's classes 0 .. K - 1 to `out` (zeroed by the caller),
  // the pattern counts turned into pair counts. Copying changes no number.
  void HandOver(const PairSums& out) const;

 private:
  struct Arrays {
    ZeroedBuffer<int64_t> counts;
    ZeroedBuffer<double> sums;
    ZeroedBuffer<int64_t> patterns;
  };
  ClassOwners owners_;
  std::vector<Arrays> sums_;  // per owner
  int32_t classes_ = 0;
  int32_t lanes_ = 0;
};
