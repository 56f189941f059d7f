// Long runs, side by side: the whole computation (pair loop and result file)
// on generated planar points with 3 properties,
//   - 100,000 points with the default lag parameters (maximum distance about
//     half the diagonal: nearly every pair in reach, the all-pairs loop), and
//   - 1,000,000 points with an interval of 48 m and a maximum distance of
//     480 m (about 2% of the pairs in reach: the grid path),
// both uniform over 8,000 m x 5,000 m,
// each on every processor the bench may use (all of the machine's, or those
// taskset gives it) and on 1 and 2 threads, each timing the better of two
// runs (other programs on the machine slow single runs down).
// Target: the short-range run at most 4 times the time of the default run.
// Reports the times, their ratio, the pairs settled per second (every pair,
// compared or left aside as out of reach), the pairs in reach per second,
// the speed-up from 1 to 2 threads of each, the processor time of each on
// those processors and its share of the wall time (CPU %: 200 is two
// busy cores; target for the short-range run on 2 cores: at least 185) and
// the memory each run takes beyond the point table (its peak resident
// memory less what was resident before it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "analysis/input/LagParameters.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFile.h"
#include "core/DataFile.h"

namespace {

constexpr double kWidth = 8000;  // metres
constexpr double kHeight = 5000;
constexpr float kShortInterval = 48;
constexpr float kShortMaxDistance = 480;

std::unique_ptr<CDataFile> LoadPoints(int n) {
  return LoadUniformPoints(n, kWidth, kHeight, "longrun");
}

constexpr double kMiB = 1024.0 * 1024.0;

struct Timing {
  double seconds = 0;
  double cpuSeconds = 0;  // of every thread of the process
  double memory = 0;      // bytes
  double pairs = 0;       // n (n - 1) / 2
  double inReach = 0;     // the pairs that got a class
  bool ok = false;
};

// One run on `threads` threads.
Timing TimeRun(const CDataFile& table, const LagParameters& p, int threads) {
  Timing timing;
  RunControl control;
  control.threads = threads;
  ResetPeak();
  const double before = StatusBytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  Semivariogram result;
  std::FILE* out = std::tmpfile();
  timing.ok = out != nullptr &&
              ComputeSemivariogram(table, p, result, control) == SemivariogramStatus::kOk &&
              WriteResultFile(out, result);
  if (out != nullptr) std::fclose(out);
  timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  timing.memory = StatusBytes("VmHWM") - before;
  const double n = result.points();
  timing.pairs = 0.5 * n * (n - 1);
  for (int32_t k = 0; timing.ok && k < result.classes(); ++k) {
    timing.inReach += static_cast<double>(result.Count(k));
  }
  return timing;
}

// The faster of two runs, with the larger memory of the two (the second may
// find memory its first left resident).
Timing BestRun(const CDataFile& table, const LagParameters& p, int threads) {
  const Timing first = TimeRun(table, p, threads);
  const Timing second = TimeRun(table, p, threads);
  Timing best = first.seconds <= second.seconds ? first : second;
  best.memory = std::max(first.memory, second.memory);
  best.ok = first.ok && second.ok;
  return best;
}

void BM_ShortRangeBesideDefault(benchmark::State& state) {
  const auto small = LoadPoints(100000);
  const auto large = LoadPoints(1000000);
  if (!small || !large) {
    state.SkipWithError("cannot generate the point tables");
    return;
  }
  const LagParameters defaults = DefaultLagParameters(small->GetHalfDiagonal());
  LagParameters shortRange = DefaultLagParameters(large->GetHalfDiagonal());
  shortRange.maxDistance = kShortMaxDistance;
  shortRange.interval = kShortInterval;
  shortRange.bandWidth = kShortInterval;
  shortRange.steps = 10;

  const int processors = UsableProcessors();
  for (auto _ : state) {
    const Timing all = BestRun(*small, defaults, processors);
    const Timing grid = BestRun(*large, shortRange, processors);
    const Timing all1 = BestRun(*small, defaults, 1);
    const Timing grid1 = BestRun(*large, shortRange, 1);
    // On two processors every thread is two.
    const bool twoCores = processors == 2;
    const Timing all2 = twoCores ? all : BestRun(*small, defaults, 2);
    const Timing grid2 = twoCores ? grid : BestRun(*large, shortRange, 2);
    if (!all.ok || !grid.ok || !all1.ok || !all2.ok || !grid1.ok || !grid2.ok) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(all.seconds + grid.seconds);
    state.counters["default_100k_s"] = all.seconds;
    state.counters["short_1M_s"] = grid.seconds;
    state.counters["ratio"] = grid.seconds / all.seconds;
    state.counters["default_pairs/s"] = all.pairs / all.seconds;
    state.counters["short_pairs/s"] = grid.pairs / grid.seconds;
    state.counters["short_in_reach/s"] = grid.inReach / grid.seconds;
    state.counters["short_in_reach_%"] = 100 * grid.inReach / grid.pairs;
    state.counters["default_1to2"] = all1.seconds / all2.seconds;
    state.counters["short_1to2"] = grid1.seconds / grid2.seconds;
    state.counters["default_cpu_s"] = all.cpuSeconds;
    state.counters["short_cpu_s"] = grid.cpuSeconds;
    state.counters["default_cpu_%"] = 100 * all.cpuSeconds / all.seconds;
    state.counters["short_cpu_%"] = 100 * grid.cpuSeconds / grid.seconds;
    state.counters["default_run_MiB"] = all.memory / kMiB;
    state.counters["short_run_MiB"] = grid.memory / kMiB;
    state.counters["processors"] = processors;
  }
}
BENCHMARK(BM_ShortRangeBesideDefault)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
