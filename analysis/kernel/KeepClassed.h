// Keeping the pairs that got a class: from a run of classified partners,
// the entries (position, class) of those whose class is below K, in their
// order. A vector version runs where the processor has AVX-512.
#pragma once

#include <cstdint>

#include "analysis/kernel/PairAccumulation.h"

// Writes the entries {at[t], classes[t]} with classes[t] < none to `out`, in
// the order of t, and returns how many. `out` has room for count + 8
// entries: what lies beyond the kept ones is overwritten.
int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out);

// The same one pair at a time, on any processor; for tests.
int32_t KeepClassedOneByOne(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                            PairEntry* out);
