// Sums of their own for the owners of classes when several threads add up
// pairs: owner g of G keeps the classes k with k mod G = g under the number
// k / G, apart from the other owners' sums so that no two threads write to
// the same cache line. At the end they are copied into the run's arrays,
// which changes no number.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

class OwnerSums {
 public:
  // For `owners` (a power of two) over `classes` classes of `lanes` lanes,
  // counting the pairs by presence pattern when `missing`. False when the
  // memory cannot be had.
  bool Allocate(int owners, int32_t classes, int32_t lanes, bool missing);

  ClassSums Of(int owner) const;

  // Adds every owner's classes 0 .. K - 1 to `out` (zeroed by the caller),
  // the pattern counts turned into pair counts.
  void HandOver(const PairSums& out) const;

 private:
  struct Arrays {
    std::unique_ptr<int64_t[], decltype(&std::free)> counts{nullptr, &std::free};
    std::unique_ptr<double[], decltype(&std::free)> sums{nullptr, &std::free};
    std::unique_ptr<int64_t[], decltype(&std::free)> patterns{nullptr, &std::free};
  };
  std::vector<Arrays> owners_;
  int32_t classes_ = 0;
  int32_t lanes_ = 0;
  int32_t perOwner_ = 0;  // class entries per owner
};
