/*
 * Runs one loop at a time over waiting threads: For publishes it under the mutex, helpers each
 * work a part and count themselves off, and For returns at zero. Calls to For must not overlap,
 * since they share one slot.
 */
#include "analysis/anisotropy/PointWorkers.h"

#include <system_error>

PointWorkers::PointWorkers(int threads) {
  for (int t = 1; t < threads; ++t) {
    try {
      helpers_.emplace_back([this, t] { Help(static_cast<size_t>(t)); });
    } catch (const std::system_error&) {
      break;  // fewer threads: the others share the points
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Stopping at the first failure keeps the indices contiguous, so the parts leave no gap.
  parts_ = helpers_.size() + 1;
}

PointWorkers::~PointWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void PointWorkers::For(size_t count, const std::function<void(size_t, size_t)>& work) {
  size_t parts = 1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    parts = parts_;
    work_ = &work;
    count_ = count;
    pending_ = parts - 1;
    ++generation_;
  }
  started_.notify_all();
  // With count 5 and 3 parts the ranges are [0, 1), [1, 3) and [3, 5).
  work(0, count / parts);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return pending_ == 0; });
  work_ = nullptr;
}

void PointWorkers::Help(size_t index) {
  size_t seen = 0;
  while (true) {
    const std::function<void(size_t, size_t)>* work;
    size_t count, parts;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations lets a helper that was not yet waiting at the notification still
      // take the pass, and only once.
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      work = work_;
      count = count_;
      parts = parts_;
    }
    (*work)(count * index / parts, count * (index + 1) / parts);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --pending_;
    }
    finished_.notify_one();
  }
}
