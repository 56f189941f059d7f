// One owner's pairs picked out of a block's rows and added to its sums:
// the pairs whose classes the owner holds (ClassOwners.h), each class under
// the owner's number of it. A block keeps its pairs' classes as bytes where
// they fit, and the owner goes through them once per class it holds, with
// that class's sums in a register: only the classes need reading by every
// owner, and each class's pairs are added in their order.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ClassOwners.h"
#include "analysis/kernel/PairAccumulation.h"

// The most classes, those without class included, that a byte holds.
constexpr int32_t kByteClasses = 256;

// Whether a block's classes are kept as bytes for `owners` of `codes`
// classes (from 0 up to codes - 1, those without class included).
inline bool ClassesAsBytes(const ClassOwners& owners, int32_t codes) {
  return owners.count() > 1 && owners.listed() && codes <= kByteClasses;
}

// The class bytes of `count` classes.
void ClassBytesOf(const int32_t* classes, int32_t count, uint8_t* bytes);

class OwnedPairs {
 public:
  // Owner `owner` of `owners`, adding to `sums`; keeps references to all.
  OwnedPairs(const ClassOwners& owners, int owner, const PointValues& partners,
             const ClassSums& sums);

  // Adds the owner's pairs of the row whose values start at `row` (its
  // presence bits at `rowPresent`) among `count` entries {p, run class},
  // their classes also in `bytes` when ClassesAsBytes.
  void AddEntries(const double* row, const uint8_t* rowPresent, const PairEntry* entries,
                  const uint8_t* bytes, int32_t count) const;
  // The same for the pairs with the partners first + t, t < count, of class
  // classes[t] (from K on: none), their classes also in `bytes` when
  // ClassesAsBytes.
  void AddClasses(const double* row, const uint8_t* rowPresent, int32_t first,
                  const int32_t* classes, const uint8_t* bytes, int32_t count) const;

 private:
  // Adds the `count` partners at[t] of the owner's class number `number`.
  void AddClass(const double* row, const uint8_t* rowPresent, const int32_t* at, int32_t count,
                int32_t number) const;
  // Adds `count` picked entries {p, owner's number}.
  void AddPicked(const double* row, const uint8_t* rowPresent, const PairEntry* picked,
                 int32_t count) const;

  const ClassOwners& owners_;
  const int owner_;
  const PointValues& partners_;
  const ClassSums& sums_;
  bool inRegister_ = false;  // a class's sums along a row in a register
};

// Adds the counts per class k < classes (counted in `copies` copies, copy c
// of class k at c * stride + k) of owner `owner`'s classes to its `counts`,
// at its numbers.
void AddOwnedCounts(const ClassOwners& owners, int owner, const int64_t* counted, int32_t classes,
                    int32_t stride, int32_t copies, int64_t* counts);
