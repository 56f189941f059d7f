// Which thread adds up which classes when several do: owner g of G, G a
// power of two, holds the classes k with k mod G = g, under the number k / G
// in sums of its own.
#pragma once

#include <cstdint>

class ClassOwners {
 public:
  // `owners` is a power of two.
  explicit ClassOwners(int owners) {
    while ((1 << shift_) < owners) ++shift_;
  }

  int count() const { return 1 << shift_; }
  int shift() const { return shift_; }
  int OwnerOf(int32_t k) const { return k & ((1 << shift_) - 1); }
  int32_t NumberOf(int32_t k) const { return k >> shift_; }
  // The numbers an owner needs for the classes 0 .. classes - 1: those of owner 0.
  int32_t NumbersFor(int32_t classes) const {
    return static_cast<int32_t>((int64_t{classes} + count() - 1) >> shift_);
  }

 private:
  int shift_ = 0;  // log2 of the owner count
};
