// Allocations that fail on purpose, for tests of what a run does when memory
// runs short: while a LargeAllocationsFail lives, every operator new of at
// least `bytes` bytes (and below `below`), on any thread, throws
// std::bad_alloc. Arrays the run takes from calloc (its class arrays) are
// not affected. The upper end lets a test spare the larger buffers of
// loading a point file.
//
// Replaces the global operator new and delete of the test binary that links
// the dalk_large_allocations_fail object library; without a live guard they
// behave as the standard ones.
#pragma once

#include <cstddef>
#include <cstdint>

class LargeAllocationsFail {
 public:
  explicit LargeAllocationsFail(std::size_t bytes, std::size_t below = SIZE_MAX);
  ~LargeAllocationsFail();
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

  // The allocations refused so far.
  static int refused();
};
