// Adding a point's pairs to the cells of a semivariogram map, in their
// order: the inner loop of the map, with loops of their own length for the
// property counts met most often.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "analysis/kernel/SemivariogramKernel.h"

// Adds one point's pairs k .. end - 1 to their cells: the squared
// differences of the point's values `vi` and its partners', counted per cell
// when no value is missing (pairs null), else per cell and property where
// both values are numbers. P properties, or `properties` when P is 0: the
// property counts met most often get loops of their own length (AddPairsFor).
template <int P>
inline void AddPairs(const double* vi, const double* values, size_t stride,
                     const int32_t* pairCells, const int32_t* partners, size_t k, size_t end,
                     int32_t properties, double* sums, int64_t* counts, int64_t* pairs) {
  const int32_t n = P > 0 ? P : properties;
  for (; k < end; ++k) {
    const int64_t cell = pairCells[k];
    const double* vj = values + size_t(partners[k]) * stride;
    double* cellSums = sums + cell * n;
    if (pairs == nullptr) {
      ++counts[cell];
      for (int32_t p = 0; p < n; ++p) {
        const double d = vi[p] - vj[p];
        cellSums[p] += d * d;
      }
      continue;
    }
    int64_t* cellPairs = pairs + cell * n;
    for (int32_t p = 0; p < n; ++p) {
      const double d = vi[p] - vj[p];
      if (std::isnan(d)) continue;  // a missing value on either side
      cellSums[p] += d * d;
      ++cellPairs[p];
    }
  }
}

using AddPairsLoop = decltype(&AddPairs<0>);

// AddPairs for `properties` properties: up to four of them in the lanes of
// a vector with the loop for `unit` (by default the run's; the processor
// must have it), the same arithmetic per property, bit for bit.
AddPairsLoop AddPairsFor(int32_t properties, VectorUnit unit = ChosenVectorUnit());
