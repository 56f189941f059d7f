#include "analysis/kernel/PairThreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Reports come at most this often, in thousandths of the work.
constexpr double kReportSteps = 1000;

struct Block {
  int32_t begin;
  int32_t end;
  int slot;
  int ownersLeft;  // owners that have not yet accumulated it
  bool classified = false;
  int64_t work = 0;
};

class Scheduler {
 public:
  Scheduler(PairWork& work, const ThreadPlan& plan, const RunControl& control)
      : work_(work),
        plan_(plan),
        control_(control),
        ownerNext_(static_cast<size_t>(plan.owners), 0),
        ownerBusy_(static_cast<size_t>(plan.owners), false) {
    for (int slot = plan.slots - 1; slot >= 0; --slot) freeSlots_.push_back(slot);
  }

  // Takes tasks until every block is done or the run stops: first
  // accumulations, which free buffers and keep the owners going, then new
  // blocks to classify.
  void Work(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!Stopping()) {
      if (Accumulate(lock) || Classify(lock, worker)) continue;
      if (Done()) break;
      // Another thread is busy with a task and wakes this one when it ends;
      // the timeout only guards the stop flag.
      changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    changed_.notify_all();
  }

  bool Done() const { return nextRow_ >= plan_.points - 1 && blocks_.empty(); }
  std::exception_ptr failure() const { return failure_; }

 private:
  bool Stopping() const { return failure_ != nullptr || control_.Cancelled(); }

  bool Accumulate(std::unique_lock<std::mutex>& lock) {
    for (int owner = 0; owner < plan_.owners; ++owner) {
      if (ownerBusy_[owner]) continue;
      const int64_t index = ownerNext_[owner] - firstBlock_;
      if (index >= static_cast<int64_t>(blocks_.size())) continue;
      const Block block = blocks_[static_cast<size_t>(index)];
      if (!block.classified) continue;
      ownerBusy_[owner] = true;
      lock.unlock();
      work_.Accumulate(owner, block.slot, block.begin, block.end);
      lock.lock();
      ownerBusy_[owner] = false;
      blocks_[static_cast<size_t>(ownerNext_[owner]++ - firstBlock_)].ownersLeft -= 1;
      RetireFinishedBlocks();
      changed_.notify_all();
      return true;
    }
    return false;
  }

  bool Classify(std::unique_lock<std::mutex>& lock, int worker) {
    if (nextRow_ >= plan_.points - 1 || freeSlots_.empty()) return false;
    Block block{nextRow_, work_.BlockEnd(nextRow_), freeSlots_.back(), plan_.owners};
    freeSlots_.pop_back();
    nextRow_ = block.end;
    blocks_.push_back(block);
    const int64_t number = firstBlock_ + static_cast<int64_t>(blocks_.size()) - 1;
    lock.unlock();
    int64_t work = 0;
    std::exception_ptr failure;
    try {
      work = work_.Classify(worker, block.slot, block.begin, block.end);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      failure_ = failure;
    } else {
      Block& classified = blocks_[static_cast<size_t>(number - firstBlock_)];
      classified.classified = true;
      classified.work = work;
    }
    changed_.notify_all();
    return true;
  }

  // Blocks finish in row order, as every owner takes them in that order.
  void RetireFinishedBlocks() {
    bool retired = false;
    while (!blocks_.empty() && blocks_.front().ownersLeft == 0) {
      const Block& block = blocks_.front();
      workDone_ += block.work;
      pairsDone_ += PairsOfRows(plan_.points, block.begin, block.end);
      freeSlots_.push_back(block.slot);
      blocks_.pop_front();
      ++firstBlock_;
      retired = true;
    }
    if (retired) Report();
  }

  void Report() {
    if (!control_.progress) return;
    const bool last = Done();
    if (!last && static_cast<double>(workDone_ - reportedWork_) * kReportSteps <
                     static_cast<double>(plan_.totalWork)) {
      return;
    }
    reportedWork_ = workDone_;
    RunProgress progress;
    progress.share = last || plan_.totalWork <= 0
                         ? 1.0
                         : std::min(1.0, static_cast<double>(workDone_) / plan_.totalWork);
    progress.pairsDone = pairsDone_;
    progress.pairsTotal = PairsOfRows(plan_.points, 0, plan_.points - 1);
    // A block's work units are the pairs its rows compared.
    progress.pairsExamined = workDone_;
    control_.progress(progress);
  }

  PairWork& work_;
  const ThreadPlan& plan_;
  const RunControl& control_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> blocks_;        // taken and not yet accumulated by every owner, in row order
  int64_t firstBlock_ = 0;          // the number of blocks_.front(), counted from 0
  std::vector<int64_t> ownerNext_;  // per owner: the number of the block it takes next
  std::vector<bool> ownerBusy_;
  std::vector<int> freeSlots_;
  int32_t nextRow_ = 0;
  int64_t workDone_ = 0;
  int64_t pairsDone_ = 0;
  int64_t reportedWork_ = 0;
  std::exception_ptr failure_;
};

}  // namespace

int64_t PairsOfRows(int32_t n, int32_t begin, int32_t end) {
  const int64_t rows = end - begin;
  return rows * (n - 1) - (int64_t{begin} + end - 1) * rows / 2;
}

bool RunPairThreads(PairWork& work, const ThreadPlan& plan, const RunControl& control) {
  Scheduler scheduler(work, plan, control);
  std::vector<std::thread> helpers;
  for (int worker = 1; worker < plan.threads; ++worker) {
    try {
      helpers.emplace_back([&scheduler, worker] { scheduler.Work(worker); });
    } catch (const std::system_error&) {
      break;  // the threads started so far do the work
    }
  }
  scheduler.Work(0);
  for (std::thread& helper : helpers) helper.join();
  if (scheduler.failure()) std::rethrow_exception(scheduler.failure());
  return scheduler.Done();
}
