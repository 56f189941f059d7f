#include "analysis/kernel/PairThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/input/RunThreads.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The hand-over takes no lock. Blocks are numbered in row order and block b
// uses buffer b mod S. A thread claims the next block to classify with one
// compare-and-swap once its buffer is free (block b - S accumulated by every
// owner); an owner is taken by one exchange of its flag, and its holder adds
// every classified block it finds in turn, so that one hand-over carries as
// many blocks as are ready. Threads that find nothing to do spin a little
// and then sleep; only events that give work (a block classified, a buffer
// freed) wake them, and only when some sleep.

namespace {

// Reports come at most this often, in thousandths of the work.
constexpr double kReportSteps = 1000;
// Scans for work before a thread without any goes to sleep, each after a
// short pause: long enough to bridge the gap until an owner hands a block
// on, short enough not to take a processor from others for long.
constexpr int kSpins = 32;
// The threads whose blocks the buffers hold at once at most: more threads
// than that wait for a buffer rather than take memory for one each.
constexpr int kMostBusyThreads = 64;

inline void Pause() {
#if defined(__x86_64__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// One buffer's state, on a cache line of its own.
struct alignas(64) SlotState {
  std::atomic<int64_t> classified{-1};  // the block last classified into it
  std::atomic<int64_t> finished{0};     // the block last accumulated by every owner
  std::atomic<int> ownersLeft{0};       // owners yet to accumulate its block
  int64_t work = 0;                     // its block's work units
};

// One owner's state, on a cache line of its own.
struct alignas(64) OwnerState {
  std::atomic<bool> busy{false};
  std::atomic<int64_t> next{0};  // the block it takes next; written by its holder
};

class Scheduler {
 public:
  Scheduler(PairWork& work, const ThreadPlan& plan, const RunControl& control)
      : work_(work),
        plan_(plan),
        control_(control),
        slots_(static_cast<size_t>(plan.slots)),
        owners_(static_cast<size_t>(plan.owners)) {
    const int32_t rows = plan.RowCount();
    starts_.push_back(0);
    while (starts_.back() < rows) starts_.push_back(work.BlockEnd(starts_.back()));
    blocks_ = static_cast<int64_t>(starts_.size()) - 1;
    // Each buffer is free for its first block.
    for (int s = 0; s < plan.slots; ++s) slots_[static_cast<size_t>(s)].finished = s - plan.slots;
    spins_ = plan.threads <= ProcessorsOfProcess() ? kSpins : 0;
  }

  // Takes tasks until every block is done or the run stops: first
  // accumulations, which free buffers and keep the owners going, then new
  // blocks to classify.
  void Work(int worker) {
    int idle = 0;
    while (!Stopping() && !Done()) {
      if (AccumulateAny(worker) || ClassifyNext(worker)) {
        if (idle > 0) spinning_.fetch_sub(1, std::memory_order_seq_cst);
        idle = 0;
        continue;
      }
      if (idle == 0) spinning_.fetch_add(1, std::memory_order_seq_cst);
      if (idle++ < spins_) {
        for (int k = 0; k < 16; ++k) Pause();
        continue;
      }
      Sleep(worker);
      idle = 0;
    }
    if (idle > 0) spinning_.fetch_sub(1, std::memory_order_seq_cst);
    Wake(true);
  }

  bool Done() const { return finishedBlocks_.load(std::memory_order_acquire) == blocks_; }
  std::exception_ptr failure() const { return failure_; }

  void FinalReport() {
    if (!control_.progress) return;
    RunProgress progress;
    progress.share = 1.0;
    progress.pairsDone = pairsDone_.load();
    progress.pairsTotal = PairsOfRows(plan_.points, 0, plan_.points - 1);
    progress.pairsExamined = workDone_.load();
    control_.progress(progress);
  }

 private:
  bool Stopping() const { return stopped_.load(std::memory_order_relaxed) || control_.Cancelled(); }

  SlotState& SlotOf(int64_t block) { return slots_[static_cast<size_t>(block % plan_.slots)]; }
  int SlotNumber(int64_t block) const { return static_cast<int>(block % plan_.slots); }
  int32_t Begin(int64_t block) const { return starts_[static_cast<size_t>(block)]; }
  int32_t End(int64_t block) const { return starts_[static_cast<size_t>(block) + 1]; }

  // Whether owner g has a classified block waiting and nobody holds it.
  bool OwnerReady(int g) {
    OwnerState& owner = owners_[static_cast<size_t>(g)];
    if (owner.busy.load(std::memory_order_relaxed)) return false;
    const int64_t next = owner.next.load(std::memory_order_relaxed);
    return next < blocks_ && SlotOf(next).classified.load(std::memory_order_acquire) == next;
  }

  // Whether the next block may be classified: its buffer is free.
  bool ClassifyReady() {
    const int64_t next = nextClassify_.load(std::memory_order_relaxed);
    return next < blocks_ &&
           SlotOf(next).finished.load(std::memory_order_acquire) == next - plan_.slots;
  }

  // Holds an owner with work waiting, starting from the worker's own, and
  // adds every classified block it has in turn. True when it added one.
  bool AccumulateAny(int worker) {
    const int owners = plan_.owners;
    for (int k = 0; k < owners; ++k) {
      const int g = (worker + k) % owners;
      if (!OwnerReady(g)) continue;
      OwnerState& owner = owners_[static_cast<size_t>(g)];
      if (owner.busy.exchange(true, std::memory_order_acquire)) continue;
      Wake();  // other owners may have work too
      int64_t block = owner.next.load(std::memory_order_relaxed);
      bool added = false;
      while (block < blocks_ && !Stopping() &&
             SlotOf(block).classified.load(std::memory_order_acquire) == block) {
        work_.Accumulate(g, SlotNumber(block), Begin(block), End(block));
        owner.next.store(block + 1, std::memory_order_relaxed);
        if (SlotOf(block).ownersLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) Retire(block);
        ++block;
        added = true;
      }
      owner.busy.store(false, std::memory_order_release);
      if (added) return true;
    }
    return false;
  }

  // Claims the next block when its buffer is free and classifies it.
  bool ClassifyNext(int worker) {
    int64_t block = nextClassify_.load(std::memory_order_relaxed);
    do {
      if (block >= blocks_ ||
          SlotOf(block).finished.load(std::memory_order_acquire) != block - plan_.slots) {
        return false;
      }
    } while (!nextClassify_.compare_exchange_weak(block, block + 1, std::memory_order_acq_rel,
                                                  std::memory_order_relaxed));
    SlotState& slot = SlotOf(block);
    try {
      slot.work = work_.Classify(worker, SlotNumber(block), Begin(block), End(block));
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(failureMutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      stopped_ = true;
      Wake(true);
      return true;
    }
    slot.ownersLeft.store(plan_.owners, std::memory_order_relaxed);
    slot.classified.store(block, std::memory_order_release);
    Wake();
    return true;
  }

  // A block every owner has added: its buffer goes back for block + S.
  void Retire(int64_t block) {
    SlotState& slot = SlotOf(block);
    workDone_.fetch_add(slot.work, std::memory_order_relaxed);
    pairsDone_.fetch_add(PairsOfRows(plan_.points, Begin(block), End(block)),
                         std::memory_order_relaxed);
    slot.finished.store(block, std::memory_order_release);
    finishedBlocks_.fetch_add(1, std::memory_order_acq_rel);
    Wake();
    Report();
  }

  // Reports from whichever thread gets there first; the final report comes
  // after every thread has stopped.
  void Report() {
    if (!control_.progress || reporting_.exchange(true, std::memory_order_acquire)) return;
    const int64_t done = workDone_.load(std::memory_order_relaxed);
    if (static_cast<double>(done - reportedWork_) * kReportSteps >=
            static_cast<double>(plan_.totalWork) &&
        !Done()) {
      reportedWork_ = done;
      RunProgress progress;
      progress.share =
          plan_.totalWork <= 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(plan_.totalWork));
      progress.pairsDone = pairsDone_.load(std::memory_order_relaxed);
      progress.pairsTotal = PairsOfRows(plan_.points, 0, plan_.points - 1);
      // A block's work units are the pairs its rows compared.
      progress.pairsExamined = done;
      control_.progress(progress);
    }
    reporting_.store(false, std::memory_order_release);
  }

  bool AnyWork() {
    if (Stopping() || Done() || ClassifyReady()) return true;
    for (int g = 0; g < plan_.owners; ++g) {
      if (OwnerReady(g)) return true;
    }
    return false;
  }

  // Sleeps until an event may have given work; the timeout only guards the
  // cancel flag, which nobody signals.
  void Sleep(int) {
    std::unique_lock<std::mutex> lock(sleepMutex_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    spinning_.fetch_sub(1, std::memory_order_seq_cst);
    if (!AnyWork()) sleeping_.wait_for(lock, std::chrono::milliseconds(50));
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
  }

  // After a change that may give work: wakes a sleeping thread, if any and
  // if no thread is looking for work already (every one when the run ends
  // or stops). The fence orders the change before the look at the
  // sleepers and the spinning threads, as a spinning thread's going to
  // sleep orders its last look at the work after both counts. A thread
  // that finds more work than it can take wakes the next as it takes it.
  // So a thread sleeps through hand-overs that running threads take up,
  // rather than being woken for each.
  void Wake(bool all = false) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_relaxed) == 0) return;
    if (!all && spinning_.load(std::memory_order_relaxed) > 0) return;
    std::lock_guard<std::mutex> lock(sleepMutex_);
    if (all) {
      sleeping_.notify_all();
    } else {
      sleeping_.notify_one();
    }
  }

  PairWork& work_;
  const ThreadPlan& plan_;
  const RunControl& control_;
  std::vector<int32_t> starts_;  // per block its first row, and the rows' end
  int64_t blocks_ = 0;
  int spins_ = kSpins;
  std::vector<SlotState> slots_;
  std::vector<OwnerState> owners_;
  alignas(64) std::atomic<int64_t> nextClassify_{0};
  alignas(64) std::atomic<int64_t> finishedBlocks_{0};
  std::atomic<int64_t> workDone_{0};
  std::atomic<int64_t> pairsDone_{0};
  alignas(64) std::atomic<bool> reporting_{false};
  int64_t reportedWork_ = 0;  // by the reporting thread
  alignas(64) std::atomic<int> sleepers_{0};
  std::atomic<int> spinning_{0};  // threads looking for work, not asleep
  std::mutex sleepMutex_;
  std::condition_variable sleeping_;
  std::atomic<bool> stopped_{false};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

}  // namespace

int SlotsFor(int threads) { return 2 * std::min(threads, kMostBusyThreads) + 2; }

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
  if (!scheduler.Done()) return false;
  scheduler.FinalReport();
  return true;
}
