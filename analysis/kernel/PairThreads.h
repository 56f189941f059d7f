// The threads of a run's pair work: blocks of rows classified on any thread,
// several at once, then added up by the owner of each class in row order, so
// every class gets its pairs in pair order whatever the number of threads.
#pragma once

#include <cstdint>

#include "analysis/input/RunControl.h"

// Row i stands for the pairs of point i with its partners (j > i for the
// semivariogram, every j != i for the map), and a block is a run of rows.
// Each block is first classified and then accumulated by each owner of
// classes, every owner taking the blocks in row order.
class PairWork {
 public:
  virtual ~PairWork() = default;
  // The end of the block that starts at row `begin` (begin < end <= rows).
  // Called on one thread, for every block in turn, before any other call.
  virtual int32_t BlockEnd(int32_t begin) = 0;
  // Classifies the rows begin .. end - 1 into buffer `slot`, on worker
  // `worker` (0 .. threads - 1, each runs one task at a time and gets its
  // blocks in ascending row order). Returns the block's work units. May throw
  // std::bad_alloc.
  virtual int64_t Classify(int worker, int slot, int32_t begin, int32_t end) = 0;
  // Adds the pairs of owner `owner`'s classes in buffer `slot`, classified
  // from rows begin .. end - 1, to that owner's sums.
  virtual void Accumulate(int owner, int slot, int32_t begin, int32_t end) = 0;
};

// How many threads, owners and buffers RunPairThreads uses for n points.
struct ThreadPlan {
  int32_t points = 0;     // n
  int32_t rows = -1;      // the rows 0 .. rows - 1; below 0: n - 1
  int64_t totalWork = 0;  // the work units of all blocks, for the share done
  int threads = 1;        // the caller's thread and threads - 1 more
  int owners = 1;
  int slots = 2;  // buffers the work object holds; blocks in flight at most

  int32_t RowCount() const { return rows >= 0 ? rows : points - 1; }
};

// The buffers for `threads` threads: enough that owners a little behind do
// not hold up the classifying, few enough that the blocks in flight stay in
// the caches (and that a thousand threads do not take a buffer each).
int SlotsFor(int threads);

// The pairs of row i among n points, and of rows begin .. end - 1.
inline int64_t RowPairs(int32_t n, int32_t i) { return n - 1 - i; }
int64_t PairsOfRows(int32_t n, int32_t begin, int32_t end);

// Runs every block. Returns false when control.cancel stopped the run (the
// sums then mean nothing), true once every pair is accumulated. Rethrows
// std::bad_alloc from a task once every thread has stopped. Runs on fewer
// threads when the system starts no more.
bool RunPairThreads(PairWork& work, const ThreadPlan& plan, const RunControl& control);
