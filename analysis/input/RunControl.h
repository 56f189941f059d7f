// How a long run tells its caller how far it has come, and how the caller
// stops it: a plain callback and a flag, usable from any thread. The window
// shows the reports in a progress dialog, dalk-batch on a terminal line.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

struct RunProgress {
  // The share of the pair work done, 0 to 1. It grows in step with the time
  // spent as well as the run can tell, so it serves to estimate the time left.
  double share = 0;
  int64_t pairsDone = 0;   // point pairs settled: compared, or left aside as out of reach
  int64_t pairsTotal = 0;  // n (n - 1) / 2
  // Point pairs whose distance was computed: on the grid of a short maximum
  // distance far fewer than pairsDone, so the rate of the work is told by
  // this one.
  int64_t pairsExamined = 0;
};

struct RunControl {
  // Called now and then from one of the run's threads, never from two at
  // once, each time with more done; the last report of a complete run has
  // share 1. Must return quickly and must not throw. Empty: no reports.
  std::function<void(const RunProgress&)> progress;
  // Once this is true the run stops within a fraction of a second and
  // reports that it was cancelled. Null: the run goes to its end.
  const std::atomic<bool>* cancel = nullptr;
  // Threads for the pair work; 0: one per hardware thread. Every count gives
  // the same result, bit for bit.
  int threads = 0;
  // Called at most once, before the pair work, on the thread that started
  // the run, when the grid that finds the pairs within the maximum distance
  // does not fit in memory and every pair is compared instead: that can take
  // a hundred times longer. Must not throw. Empty: not told.
  std::function<void()> gridFallback;

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};
