// A few threads that share a loop over points, kept for the many passes of
// one search (a likelihood evaluated some two thousand times), so that a
// pass costs no thread's start. Each thread takes its own fixed part of the
// points, and what a point yields depends on that point alone: the results
// are the same for any number of threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PointWorkers {
 public:
  // `threads` in all, the caller's own included (at least 1); fewer where
  // the system gives no more.
  explicit PointWorkers(int threads);
  ~PointWorkers();
  PointWorkers(const PointWorkers&) = delete;
  PointWorkers& operator=(const PointWorkers&) = delete;

  int threads() const { return static_cast<int>(helpers_.size()) + 1; }  // after construction

  // Calls work(begin, end) on each thread's part of [0, count), the first
  // on the calling thread, and returns once every part is done. `work` must
  // not throw.
  void For(size_t count, const std::function<void(size_t, size_t)>& work);

 private:
  void Help(size_t index);

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(size_t, size_t)>* work_ = nullptr;
  size_t count_ = 0;
  size_t parts_ = 1;  // the threads that take part, set once all have started
  size_t generation_ = 0;
  size_t pending_ = 0;
  bool stopping_ = false;
};
