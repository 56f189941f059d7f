#include "analysis/kernel/OwnerSums.h"

#include <cstring>

namespace {

// Zeroed memory, and a cache line of room after it.
template <typename T>
T* Zeroed(int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(count) + 64 / sizeof(T), sizeof(T)));
}

}  // namespace

bool OwnerSums::Allocate(int owners, int32_t classes, int32_t lanes, bool missing) {
  classes_ = classes;
  lanes_ = lanes;
  perOwner_ = static_cast<int32_t>((int64_t{classes} + owners - 1) / owners);
  owners_.clear();
  owners_.resize(static_cast<size_t>(owners));
  for (Arrays& arrays : owners_) {
    arrays.counts.reset(Zeroed<int64_t>(perOwner_));
    arrays.sums.reset(Zeroed<double>(int64_t{perOwner_} * lanes));
    if (missing) arrays.patterns.reset(Zeroed<int64_t>(int64_t{perOwner_} * (lanes / 4) * 16));
    if (!arrays.counts || !arrays.sums || (missing && !arrays.patterns)) {
      owners_.clear();  // what was had goes back for the single owner's arrays
      return false;
    }
  }
  return true;
}

ClassSums OwnerSums::Of(int owner) const {
  const Arrays& arrays = owners_[static_cast<size_t>(owner)];
  return {arrays.counts.get(), arrays.sums.get(), arrays.patterns.get()};
}

void OwnerSums::HandOver(const PairSums& out) const {
  const int64_t owners = static_cast<int64_t>(owners_.size());
  for (int64_t k = 0; k < classes_; ++k) {
    const Arrays& arrays = owners_[static_cast<size_t>(k % owners)];
    const int64_t local = k / owners;
    std::memcpy(out.sums + k * lanes_, arrays.sums.get() + local * lanes_,
                sizeof(double) * static_cast<size_t>(lanes_));
    if (arrays.patterns) {
      SettlePatterns(arrays.patterns.get() + local * (lanes_ / 4) * 16, 1, lanes_, out.counts + k,
                     out.valuePairs + k * lanes_);
    } else {
      out.counts[k] = arrays.counts[local];
    }
  }
}
