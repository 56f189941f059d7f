// Work in blocks of two steps: a first step that blocks may take in any
// order and on any thread, and a second step taken one block at a time, in
// block order. Kriging onto a grid solves runs of targets in parallel and
// writes them in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

struct OrderedSteps {
  // Prepares block b into buffer `slot` (0 .. slots - 1); from any thread,
  // several at once, each on its own slot.
  std::function<void(int64_t b, int slot)> prepare;
  // Consumes block b from buffer `slot`, blocks in ascending order, never
  // two at once.
  std::function<void(int64_t b, int slot)> consume;
};

// The number of buffers RunOrdered uses for `threads` threads.
int OrderedSlots(int threads);

// Runs both steps over blocks 0 .. blocks - 1 on `threads` threads (at least
// 1; the calling thread is one of them). Returns false when `cancel` (null:
// never) was set before every block was consumed. An exception from a step
// stops the work and is thrown again from here once every thread has
// stopped.
bool RunOrdered(int64_t blocks, int threads, const OrderedSteps& steps,
                const std::atomic<bool>* cancel);
