// One owner's pairs of a block's rows added to its sums: the pairs whose
// classes the owner holds (ClassOwners.h), each class under the owner's
// number of it, each class's pairs in their order, with the class's sums
// in a register where they fit one. Where the classes are few, a block
// lists its rows' partners class by class, and the owner reads only its
// own lists; otherwise it picks its pairs out of every entry.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/kernel/ClassOwners.h"
#include "analysis/kernel/PairAccumulation.h"

// The most classes, those without class left out, whose pairs a block
// keeps as lists per class (and, for the all-pairs loop, as masks).
constexpr int32_t kMaxMaskedClasses = 64;

// Whether a block's pairs are listed per class for `owners` of `classes`
// classes.
inline bool ClassesListed(const ClassOwners& owners, int32_t classes) {
  return owners.count() > 1 && owners.listed() && classes <= kMaxMaskedClasses;
}

class OwnedPairs {
 public:
  // Owner `owner` of `owners`, adding to `sums`; keeps references to all.
  OwnedPairs(const ClassOwners& owners, int owner, const PointValues& partners,
             const ClassSums& sums);

  // Adds the owner's pairs of the row whose values start at `row` (its
  // presence bits at `rowPresent`) among `count` entries {p, run class}.
  void AddEntries(const double* row, const uint8_t* rowPresent, const PairEntry* entries,
                  int32_t count) const;

  // Adds the row's pairs with the `count` partners at[t], all of the
  // owner's class number `number`.
  void AddClass(const double* row, const uint8_t* rowPresent, const int32_t* at, int32_t count,
                int32_t number) const;

 private:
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
