#include "analysis/input/RunThreads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int ProcessorsOfProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int RunThreads(int requested) { return requested > 0 ? requested : ProcessorsOfProcess(); }
