/*
 * Shares classes among owners and numbers each owner's classes from 0. Interleaved needs only a
 * shift and a mask and leaves the table empty, which is how OwnerOf and NumberOf tell the two
 * kinds apart. Balanced deals the classes out by load, then fills the table and the packed codes
 * from the finished shares.
 */
#include "analysis/kernel/ClassOwners.h"

#include <algorithm>
#include <numeric>

ClassOwners ClassOwners::Interleaved(int owners, int32_t classes) {
  ClassOwners result;
  result.owners_ = owners;
  while ((1 << result.shift_) < owners) ++result.shift_;
  result.mask_ = owners - 1;
  // Rounded up, the same for every owner, so some may hold a number without a class: 10 classes
  // among 4 owners give 3 numbers each, though owners 2 and 3 have two classes.
  const int32_t numbers = static_cast<int32_t>((int64_t{classes} + owners - 1) >> result.shift_);
  result.numbers_.assign(static_cast<size_t>(owners), numbers);
  result.classes_count_ = classes;
  return result;
}

ClassOwners ClassOwners::Balanced(const std::vector<int64_t>& loads, int owners) {
  const int32_t loaded = static_cast<int32_t>(
      std::count_if(loads.begin(), loads.end(), [](int64_t load) { return load > 0; }));
  ClassOwners result;
  // At least one owner remains even when every load is zero, so that each class still has one.
  result.owners_ = std::max(1, std::min(owners, loaded));
  result.table_.resize(loads.size());
  result.numbers_.assign(static_cast<size_t>(result.owners_), 0);
  result.classes_.assign(static_cast<size_t>(result.owners_), {});
  std::vector<int32_t> order(loads.size());
  std::iota(order.begin(), order.end(), 0);
  // Ties in the order of the classes, so that the sharing does not depend
  // on the sort.
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return loads[a] > loads[b]; });
  std::vector<int64_t> held(static_cast<size_t>(result.owners_), 0);
  // Loads {5, 0, 3, 4} for two owners: class 0 goes to owner 0, classes 3 and 2 to owner 1 (now
  // 7), and the empty class 1 to owner 0.
  for (const int32_t k : order) {
    // The owner with the least load, of those the fewest classes.
    size_t least = 0;
    for (size_t g = 1; g < held.size(); ++g) {
      if (held[g] < held[least] ||
          (held[g] == held[least] &&
           result.classes_[g].size() < result.classes_[least].size())) {
        least = g;
      }
    }
    held[least] += loads[static_cast<size_t>(k)];
    result.classes_[least].push_back(k);
  }
  // Numbers in ascending class order within each owner.
  for (int g = 0; g < result.owners_; ++g) {
    std::vector<int32_t>& mine = result.classes_[static_cast<size_t>(g)];
    // The classes were added by falling load, so they are sorted before being numbered.
    std::sort(mine.begin(), mine.end());
    for (size_t number = 0; number < mine.size(); ++number) {
      result.table_[static_cast<size_t>(mine[number])] = {g, static_cast<int32_t>(number)};
    }
    result.numbers_[static_cast<size_t>(g)] = static_cast<int32_t>(mine.size());
  }
  result.classes_count_ = static_cast<int32_t>(loads.size());
  result.codes_.resize(loads.size());
  for (size_t k = 0; k < loads.size(); ++k) {
    result.codes_[k] = result.table_[k].owner | result.table_[k].number << 16;
  }
  return result;
}
