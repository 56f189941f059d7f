// Keeping the pairs that got a class: from a run of classified partners,
// the entries (position, class) of those whose class is below K, in their
// order. Vector versions run where the processor has AVX-512.
#pragma once

#include <cstdint>

#include "analysis/kernel/NeighbourhoodBands.h"
#include "analysis/kernel/PairAccumulation.h"

// Writes the entries {at[t], classes[t]} with classes[t] < none to `out`, in
// the order of t, and returns how many. `out` has room for count + 8
// entries: what lies beyond the kept ones is overwritten.
int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out);

// The same one pair at a time, on any processor; for tests.
int32_t KeepClassedOneByOne(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                            PairEntry* out);

// The partners listed by their offsets in a neighbourhood, `count` of them,
// their classes at classes[offset]: writes the entries {position, class}
// of those whose class is below `none` to `out`, in list order, and
// returns how many. `out` has room for count + 8 entries.
int32_t KeepListed(const uint16_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out);
int32_t KeepListed(const int32_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out);

// The same one pair at a time, on any processor; for tests.
template <typename Offset>
int32_t KeepListedOneByOne(const Offset* offsets, int32_t count, const int32_t* classes,
                           const NeighbourhoodBands& bands, int32_t none, PairEntry* out) {
  int32_t kept = 0;
  for (int32_t t = 0; t < count; ++t) {
    const int32_t offset = offsets[t];
    out[kept] = {bands.PositionAt(offset), classes[offset]};
    kept += classes[offset] < none;
  }
  return kept;
}
