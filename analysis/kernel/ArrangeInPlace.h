// Putting the points' arrays in a new order without a second copy of them.
#pragma once

#include <cstdint>
#include <vector>

// The points' arrays as the grid arranges them: n coordinates each, n x
// lanes values, and n x groups presence bytes when `present` is not null.
struct ArrangedArrays {
  int32_t count = 0;
  int32_t lanes = 0;
  double* x = nullptr;
  double* y = nullptr;
  double* values = nullptr;
  uint8_t* present = nullptr;
};

// Moves the point at from[t] to position t, for t = 0 .. n - 1 (`from` is a
// permutation of 0 .. n - 1), along the permutation's cycles. `visited` has
// room for n flags and is cleared here: the caller allocates it first, so
// that nothing is moved when memory runs out.
void ArrangeInPlace(const ArrangedArrays& arrays, const int32_t* from, std::vector<bool>& visited);
