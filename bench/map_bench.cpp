// The semivariogram map beside the omnidirectional run on the same points:
// n generated planar points (3 properties, uniform over 10 km x 8 km), a
// half-extent of 1/20 of the width (500 m) and an interval of 50 m (21 x 21
// cells), every hardware thread. Times each (the better of two, since other
// programs on the machine slow single runs down), without writing files,
// and reports their ratio and the ordered pairs the map looked at per
// second, and both on one thread (processor time). Target: the map at most 2 times the time of the
// run. n = 20,000 runs in moments (a quick check); n = 100,000 is the measure:
//   map_bench --benchmark_filter=/100000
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
#include "analysis/input/RunPoints.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/map/SemivariogramMap.h"
#include "core/DataFile.h"

namespace {

constexpr double kWidth = 10000;  // metres
constexpr double kHeight = 8000;

std::unique_ptr<CDataFile> LoadPoints(int n) {
  return LoadUniformPoints(n, kWidth, kHeight, "map_bench");
}

// Wall-clock seconds since `start`; on one thread the processor time of the
// process instead, which other programs on a shared machine disturb less.
int g_threads = 0;
std::clock_t g_cpuStart = 0;

std::chrono::steady_clock::time_point Start() {
  g_cpuStart = std::clock();
  return std::chrono::steady_clock::now();
}

double Seconds(std::chrono::steady_clock::time_point start) {
  if (g_threads == 1) return static_cast<double>(std::clock() - g_cpuStart) / CLOCKS_PER_SEC;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The omnidirectional run: points read, pairs classed; -1 when it failed.
double TimeRun(const CDataFile& table, const LagParameters& lags, int threads) {
  g_threads = threads;
  const auto start = Start();
  Semivariogram result;
  RunControl control;
  control.threads = threads;
  if (ComputeSemivariogram(table, lags, result, control) != SemivariogramStatus::kOk) return -1;
  return Seconds(start);
}

// The map of the same run: points read, pairs put into cells.
double TimeMap(const CDataFile& table, const LagParameters& lags, int threads, double* pairs) {
  g_threads = threads;
  const auto start = Start();
  LagRule rule;
  if (CheckLagRule(table, lags, &rule) != SemivariogramStatus::kOk) return -1;
  SemivariogramMap map;
  RunControl control;
  control.threads = threads;
  if (ComputeSemivariogramMap(ReadRunPoints(table), rule, map, control) != MapStatus::kOk) {
    return -1;
  }
  const double seconds = Seconds(start);
  *pairs = 0;
  for (int32_t cell = 0; cell < map.cells(); ++cell) *pairs += static_cast<double>(map.Pairs(cell, 0));
  return seconds;
}

void BM_MapBesideRun(benchmark::State& state) {
  const auto table = LoadPoints(static_cast<int>(state.range(0)));
  if (!table) {
    state.SkipWithError("cannot generate the point table");
    return;
  }
  LagParameters lags;
  lags.maxDistance = static_cast<float>(kWidth / 20);
  lags.interval = lags.maxDistance / 10;
  lags.bandWidth = lags.interval;
  lags.steps = 10;
  for (auto _ : state) {
    double pairs = 0;
    const double run = std::min(TimeRun(*table, lags, 0), TimeRun(*table, lags, 0));
    const double map = std::min(TimeMap(*table, lags, 0, &pairs), TimeMap(*table, lags, 0, &pairs));
    const double run1 = std::min(TimeRun(*table, lags, 1), TimeRun(*table, lags, 1));
    const double map1 =
        std::min(TimeMap(*table, lags, 1, &pairs), TimeMap(*table, lags, 1, &pairs));
    if (run < 0 || map < 0 || run1 < 0 || map1 < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(run + map);
    state.counters["run_s"] = run;
    state.counters["map_s"] = map;
    state.counters["map/run"] = map / run;
    state.counters["map_pairs/s"] = pairs / map;
    state.counters["run_1thread_cpu_s"] = run1;
    state.counters["map_1thread_cpu_s"] = map1;
    state.counters["map/run_1thread"] = map1 / run1;
  }
}
BENCHMARK(BM_MapBesideRun)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
