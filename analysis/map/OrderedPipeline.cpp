#include "analysis/map/OrderedPipeline.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

class Pipeline {
 public:
  Pipeline(int64_t blocks, int slots, const OrderedSteps& steps, const std::atomic<bool>* cancel)
      : blocks_(blocks), slots_(slots), steps_(steps), cancel_(cancel), prepared_(slots, -1) {}

  // One thread's share: consume the next block when it is prepared and no
  // other thread consumes, else prepare the next block when a buffer is
  // free, else wait.
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_ && consumed_ < blocks_) {
      if (IsSet(cancel_)) {
        stopped_ = true;
        break;
      }
      const int64_t next = consumed_;
      if (!consuming_ && prepared_[Slot(next)] == next) {
        consuming_ = true;
        lock.unlock();
        const bool ok = Run(steps_.consume, next);
        lock.lock();
        consuming_ = false;
        prepared_[Slot(next)] = -1;
        if (ok) ++consumed_;
        changed_.notify_all();
        continue;
      }
      if (preparing_ < blocks_ && preparing_ < consumed_ + slots_) {
        const int64_t block = preparing_++;
        lock.unlock();
        const bool ok = Run(steps_.prepare, block);
        lock.lock();
        if (ok) prepared_[Slot(block)] = block;
        changed_.notify_all();
        continue;
      }
      changed_.wait(lock);
    }
    changed_.notify_all();
  }

  bool complete() const { return consumed_ == blocks_; }
  std::exception_ptr failure() const { return failure_; }

 private:
  int Slot(int64_t block) const { return static_cast<int>(block % slots_); }

  // Runs `step` on `block`; on an exception keeps it and stops every thread.
  bool Run(const std::function<void(int64_t, int)>& step, int64_t block) {
    try {
      step(block, Slot(block));
      return true;
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stopped_ = true;
      return false;
    }
  }

  const int64_t blocks_;
  const int slots_;
  const OrderedSteps& steps_;
  const std::atomic<bool>* cancel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int64_t> prepared_;  // per slot the block prepared in it, or -1
  int64_t preparing_ = 0;          // the next block to prepare
  int64_t consumed_ = 0;           // blocks consumed so far
  bool consuming_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace

int OrderedSlots(int threads) { return threads < 2 ? 1 : 2 * threads; }

bool RunOrdered(int64_t blocks, int threads, const OrderedSteps& steps,
                const std::atomic<bool>* cancel) {
  if (threads < 1) threads = 1;
  Pipeline pipeline(blocks, OrderedSlots(threads), steps, cancel);
  std::vector<std::thread> helpers;
  try {
    for (int t = 1; t < threads; ++t) helpers.emplace_back([&pipeline] { pipeline.Work(); });
  } catch (const std::system_error&) {
    // No more threads to be had: those that started do the work.
  }
  pipeline.Work();
  for (std::thread& helper : helpers) helper.join();
  if (pipeline.failure()) std::rethrow_exception(pipeline.failure());
  return pipeline.complete();
}
