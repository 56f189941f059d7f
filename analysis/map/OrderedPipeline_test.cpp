/*
 * Drives RunOrdered with one and with several threads, using steps that record what they see. The
 * tests cover a full run and the two early ends: cancelling returns false, and an exception from a
 * step reaches the caller.
 */
#include "analysis/map/OrderedPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Blocks prepared out of order on several threads, each taking its own
// time, are consumed one at a time in block order from the slot they were
// prepared in.
TEST(OrderedPipelineTest, ConsumesEveryBlockInOrder) {
  for (int threads : {1, 2, 5}) {
    constexpr int64_t kBlocks = 200;
    std::vector<int64_t> slots(static_cast<size_t>(OrderedSlots(threads)), -1);
    std::vector<int64_t> consumed;
    std::atomic<int> consuming{0};
    OrderedSteps steps;
    steps.prepare = [&](int64_t b, int slot) {
      // Holds up blocks 3, 10, 17 and so on, so that later blocks can be ready before them.
      if (b % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
      slots[slot] = b;
    };
    steps.consume = [&](int64_t b, int slot) {
      EXPECT_EQ(1, ++consuming);
      EXPECT_EQ(b, slots[slot]);
      consumed.push_back(b);
      --consuming;
    };
    ASSERT_TRUE(RunOrdered(kBlocks, threads, steps, nullptr)) << threads;
    ASSERT_EQ(kBlocks, static_cast<int64_t>(consumed.size())) << threads;
    for (int64_t b = 0; b < kBlocks; ++b) EXPECT_EQ(b, consumed[b]) << threads;
  }
}

TEST(OrderedPipelineTest, StopsOnCancelAndPassesOnAFailure) {
  for (int threads : {1, 3}) {
    std::atomic<bool> cancel{false};
    int64_t consumed = 0;
    OrderedSteps steps;
    steps.prepare = [](int64_t, int) {};
    steps.consume = [&](int64_t b, int) {
      consumed = b + 1;
      if (b == 10) cancel = true;
    };
    EXPECT_FALSE(RunOrdered(1000, threads, steps, &cancel));
    // Block 10 sets the flag but still completes, making 11; the flag is read again before block
    // 11 can be consumed.
    EXPECT_EQ(11, consumed);

    steps.prepare = [](int64_t b, int) {
      if (b == 40) throw std::runtime_error("prepare");
    };
    // Consuming block 10 still sets `cancel`, but null is passed here, so only block 40's
    // exception ends the run.
    EXPECT_THROW(RunOrdered(1000, threads, steps, nullptr), std::runtime_error);
  }
}

}  // namespace
