/*
 * Gives each owner separate zeroed arrays, indexed by its own class numbers, and finally gathers
 * them under the run's classes. Allocate must succeed before Of or HandOver is used, since a
 * failure leaves no arrays to index.
 */
#include "analysis/kernel/OwnerSums.h"

#include <cstring>

namespace {

// A cache line of room after an owner's arrays.
template <typename T>
bool AllocatePadded(ZeroedBuffer<T>& buffer, int64_t count) {
  // For 8-byte elements this is 8 extra, so the used parts of two buffers lie at least 64 bytes
  // apart.
  return buffer.Allocate(count + 64 / static_cast<int64_t>(sizeof(T)));
}

}  // namespace

bool OwnerSums::Allocate(const ClassOwners& owners, int32_t classes, int32_t lanes,
                         bool missing) {
  owners_ = owners;
  classes_ = classes;
  lanes_ = lanes;
  sums_.clear();
  sums_.resize(static_cast<size_t>(owners.count()));
  for (size_t g = 0; g < sums_.size(); ++g) {
    Arrays& arrays = sums_[g];
    const int64_t numbers = owners.NumbersOf(static_cast<int>(g));
    if (!AllocatePadded(arrays.counts, numbers) || !AllocatePadded(arrays.sums, numbers * lanes) ||
        (missing && !AllocatePadded(arrays.patterns, numbers * PatternsPerClass(lanes)))) {
      sums_.clear();  // what was had goes back for the single owner's arrays
      return false;
    }
  }
  return true;
}

ClassSums OwnerSums::Of(int owner) const {
  const Arrays& arrays = sums_[static_cast<size_t>(owner)];
  return {arrays.counts.get(), arrays.sums.get(), arrays.patterns.get()};
}

void OwnerSums::HandOver(const PairSums& out) const {
  for (int32_t k = 0; k < classes_; ++k) {
    const Arrays& arrays = sums_[static_cast<size_t>(owners_.OwnerOf(k))];
    const int64_t number = owners_.NumberOf(k);
    // This overwrites the class's sums, whereas SettlePatterns below adds to its targets, which
    // therefore have to start at zero.
    std::memcpy(out.sums + int64_t{k} * lanes_, arrays.sums.get() + number * lanes_,
                sizeof(double) * static_cast<size_t>(lanes_));
    // With patterns, pair counts come from them alone and arrays.counts is not read; without them,
    // out.valuePairs stays untouched.
    if (arrays.patterns.get() != nullptr) {
      SettlePatterns(arrays.patterns.get() + number * PatternsPerClass(lanes_), 1, lanes_,
                     out.counts + k, out.valuePairs + int64_t{k} * lanes_);
    } else {
      out.counts[k] = arrays.counts[number];
    }
  }
}
