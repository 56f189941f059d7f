#include "analysis/anisotropy/PointWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Every point is taken once, by one thread, in every pass, for any number
// of threads and points (fewer points than threads included); a pass ends
// only once all its parts are done.
TEST(PointWorkersTest, EveryPointOncePerPass) {
  for (int threads : {1, 2, 3, 8}) {
    PointWorkers workers(threads);
    EXPECT_GE(workers.threads(), 1);
    EXPECT_LE(workers.threads(), threads);
    for (size_t count : {0, 1, 5, 1000}) {
      std::vector<std::atomic<int>> seen(count);
      for (int pass = 1; pass <= 20; ++pass) {
        workers.For(count, [&](size_t begin, size_t end) {
          for (size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
        });
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i].load(), pass) << threads << " " << i;
      }
    }
  }
}

}  // namespace
