// Which thread adds up which classes when several do: each class has one
// owner, which holds it under a number of its own in sums of its own. The
// owners share the classes so that each has about as many pairs to add as
// the others, as far as the expected pairs per class tell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Up to this many classes the owners share them by their loads (Balanced);
// beyond it, in turn (Interleaved).
constexpr int32_t kBalancedClasses = 4096;

class ClassOwners {
 public:
  // One owner of every class.
  ClassOwners() = default;

  // `owners` (a power of two) taking the classes 0 .. classes - 1 in turn:
  // class k goes to owner k mod G under the number k / G. For many classes
  // of about even loads.
  static ClassOwners Interleaved(int owners, int32_t classes);

  // At most `owners` owners of the classes 0 .. loads.size() - 1, loads[k]
  // the pairs expected in class k: the largest loads first, each to the
  // owner with the least so far. No more owners than classes with a load
  // (at least one).
  static ClassOwners Balanced(const std::vector<int64_t>& loads, int owners);

  int count() const { return owners_; }
  int OwnerOf(int32_t k) const {
    return table_.empty() ? static_cast<int>(k & mask_) : table_[static_cast<size_t>(k)].owner;
  }
  int32_t NumberOf(int32_t k) const {
    return table_.empty() ? k >> shift_ : table_[static_cast<size_t>(k)].number;
  }
  // The numbers owner g holds (0 .. NumbersOf(g) - 1).
  int32_t NumbersOf(int g) const { return numbers_[static_cast<size_t>(g)]; }
  // The classes owner g holds, in ascending order; only for Balanced.
  const std::vector<int32_t>& ClassesOf(int g) const { return classes_[static_cast<size_t>(g)]; }
  bool listed() const { return !table_.empty(); }
  // The classes shared: K, or D x K.
  int32_t classes() const { return classes_count_; }
  // When listed: per class, its owner in the low 16 bits and its number in
  // the high 16 (classes up to kBalancedClasses have both below 2^16).
  const int32_t* codes() const { return codes_.data(); }

 private:
  struct Owned {
    int32_t owner;
    int32_t number;
  };
  int owners_ = 1;
  int shift_ = 0;
  int32_t mask_ = 0;
  int32_t classes_count_ = 0;
  std::vector<Owned> table_;    // per class, when Balanced
  std::vector<int32_t> codes_;  // per class, when Balanced
  std::vector<int32_t> numbers_ = {0};
  std::vector<std::vector<int32_t>> classes_;  // per owner, when Balanced
};
