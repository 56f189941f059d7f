// The points as the pair loops read them, packed from the run's points:
// coordinates apart, values point-major in lanes (a pair reads its
// properties from two short runs), a missing value NaN with its presence bit
// clear. Owns its arrays; PairPoints is the view the kernel takes.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/SemivariogramKernel.h"

class PackedPoints {
 public:
  // Packs n points: coordinates x, y (metres, taken over) and per property
  // the n values (NaN: missing), each property's vector freed once it is
  // packed. `missingValues` keeps presence bits, and must be true when any
  // value is NaN. May throw std::bad_alloc.
  PackedPoints(std::vector<double>&& x, std::vector<double>&& y,
               std::vector<std::vector<double>>&& values, bool missingValues);

  // Valid while this object lives.
  PairPoints view() const;
  // The same, given up to the kernel for one run (PairPoints::rearrangeable):
  // what the arrays hold after it is unspecified.
  PairPoints GiveUp();
  // The values per point, the property count rounded up to a lane group.
  int32_t lanes() const { return lanes_; }

 private:
  int32_t count_ = 0;
  int32_t lanes_ = 0;
  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<double> values_;
  std::vector<uint8_t> present_;  // empty when no value is missing
};
