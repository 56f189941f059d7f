// The pair work of a run in blocks of rows: row i stands for the pairs of
// point i with its partners j > i, and a block is a run of rows. Each block
// is first classified (on any thread, several blocks at once) and then
// accumulated by each owner of classes, every owner taking the blocks in row
// order. So each class's sums receive their pairs in pair order (i, then j),
// whatever the number of threads.
#pragma once

#include <cstdint>

#include "analysis/RunControl.h"

class PairBlockWork {
 public:
  virtual ~PairBlockWork() = default;
  // The end of the block that starts at row `begin` (begin < end <= rows).
  // Called by one thread at a time.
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

struct PairBlockPlan {
  int32_t points = 0;     // n; the rows are 0 .. n - 2
  int64_t totalWork = 0;  // the work units of all blocks, for the share done
  int threads = 1;        // the caller's thread and threads - 1 more
  int owners = 1;
  int slots = 2;  // buffers the work object holds; blocks in flight at most
};

// The pairs of row i among n points, and of rows begin .. end - 1.
inline int64_t RowPairs(int32_t n, int32_t i) { return n - 1 - i; }
int64_t PairsOfRows(int32_t n, int32_t begin, int32_t end);

// Runs every block. Returns false when control.cancel stopped the run (the
// sums then mean nothing), true once every pair is accumulated. Rethrows
// std::bad_alloc from a task once every thread has stopped. Runs on fewer
// threads when the system starts no more.
bool RunPairBlocks(PairBlockWork& work, const PairBlockPlan& plan, const RunControl& control);
