// A large analysis runs to completion with memory O(n + P x K): the whole
// Go! run (pair loop and result file) on generated planar points with 3
// properties,
//   - n = 200,000 with the default lag parameters (2e10 pairs, K = 11): the
//     memory of the run is that of its per-point arrays;
//   - n = 20,000 with a million lag classes: the memory grows by the class
//     arrays, (K + 1) x (1 + lanes) x 8 bytes, and by nothing per pair.
//   - n = 10,000,000 over 10 km x 8 km with a maximum distance of 50 m
//     (1/200 of the width: the grid path), interval 5 m: the memory of the
//     whole run per point, point table included (target: at most 120 bytes
//     per point for the five-column file).
// Prints the time, pairs per second, the run's peak memory beyond what was
// resident before it (VmHWM, reset before the run) and the O(n + P x K)
// model beside it; for the short-range run also its peak per point: VmHWM
// during the run less what was resident before the table was loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "analysis/input/LagParameters.h"
#include "analysis/testing/RunToFile.h"
#include "core/DataFile.h"

namespace {

constexpr int kProperties = 3;
constexpr int kLanes = 4;  // accumulators per point and class: P rounded up to 4
constexpr double kMiB = 1024.0 * 1024.0;

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / name;
}

// Loads n generated points (planar metres over 10 km x 8 km, three
// properties chosen) as the application does: written to a file, then read.
bool LoadPoints(int n, CDataFile& table) {
  const std::string path = TempPath("dalk_largerun_" + std::to_string(n) + ".txt").string();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::mt19937_64 random(n);
  std::uniform_real_distribution<double> x(0, 10000), y(0, 8000), value(0, 100);
  std::fprintf(file, "X Y Zn Pb pH\n");
  for (int i = 0; i < n; ++i) {
    std::fprintf(file, "%.3f %.3f %.3f %.3f %.3f\n", x(random), y(random), value(random),
                 value(random), value(random));
  }
  const bool written = std::fclose(file) == 0;
  const bool loaded = written && table.Load(path.c_str()) == n;
  std::filesystem::remove(path);
  if (!loaded) return false;
  table.SetCoordType(CDataFile::kPlanar);
  table.SetSelect(0, CDataFile::kNotChosen);
  table.SetSelect(1, CDataFile::kNotChosen);
  for (int col = 2; col < 2 + kProperties; ++col) table.SetSelect(col, CDataFile::kChosen);
  return true;
}

// Args: n, and the number of lag classes wanted (0: the defaults).
void BM_LargeRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CDataFile table;
  if (!LoadPoints(n, table)) {
    state.SkipWithError("cannot generate the point table");
    return;
  }
  LagParameters p = DefaultLagParameters(table.GetHalfDiagonal());
  if (state.range(1) > 0) {
    p.interval = static_cast<float>(p.maxDistance / static_cast<double>(state.range(1) - 1));
    p.bandWidth = p.interval;
  }
  const int64_t classes =
      static_cast<int64_t>(std::ceil(static_cast<double>(p.maxDistance) / p.interval)) + 1;
  const std::string result = TempPath("dalk_largerun_" + std::to_string(n) + ".svg").string();

  ResetPeak();
  const double before = StatusBytes("VmRSS");
  for (auto _ : state) {
    const RunReport run = RunToFile(table, p, result.c_str());
    if (run.outcome != RunOutcome::kWritten) {
      state.SkipWithError(run.message.GetString());
      return;
    }
  }
  const double peak = StatusBytes("VmHWM");
  std::filesystem::remove(result);

  const double pairs = 0.5 * n * (n - 1.0);
  const double perPoint = static_cast<double>(n) * (2 + kLanes) * sizeof(double);
  const double perClass = static_cast<double>(classes + 1) * (1 + kLanes) * sizeof(double);
  state.counters["K"] = static_cast<double>(classes);
  state.counters["pairs/s"] = benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["table_MiB"] = static_cast<double>(n) * table.GetCols() * sizeof(double) / kMiB;
  state.counters["run_peak_MiB"] = (peak - before) / kMiB;
  state.counters["model_MiB"] = (perPoint + perClass) / kMiB;
  state.counters["pair_arrays_MiB"] = pairs * sizeof(double) / kMiB;  // what is NOT allocated
}
BENCHMARK(BM_LargeRun)
    ->Args({200000, 0})
    ->Args({20000, 1000000})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Arg: n. The table, the run's points, the kernel's input and the grid are
// all resident at the run's peak; everything but the process's own start-up
// memory counts.
void BM_ShortRangeBytesPerPoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr double kWidth = 10000;
  const double beforeTable = StatusBytes("VmRSS");
  const std::unique_ptr<CDataFile> table = LoadUniformPoints(n, kWidth, 8000, "largerun_short");
  if (!table) {
    state.SkipWithError("cannot generate the point table");
    return;
  }
  LagParameters p = DefaultLagParameters(table->GetHalfDiagonal());
  p.maxDistance = static_cast<float>(kWidth / 200);
  p.interval = p.maxDistance / 10;
  p.bandWidth = p.interval;
  const std::string result = TempPath("dalk_largerun_short.svg").string();

  ResetPeak();
  const double before = StatusBytes("VmRSS");
  RunReport run;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    run = RunToFile(*table, p, result.c_str());
    if (run.outcome != RunOutcome::kWritten) {
      state.SkipWithError(run.message.GetString());
      return;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double peak = StatusBytes("VmHWM");
  std::filesystem::remove(result);

  state.counters["table_MiB"] = static_cast<double>(n) * table->GetCols() * sizeof(double) / kMiB;
  state.counters["run_peak_MiB"] = (peak - before) / kMiB;
  state.counters["bytes/point"] = (peak - beforeTable) / n;
  state.counters["run_s"] = seconds;
}
BENCHMARK(BM_ShortRangeBytesPerPoint)
    ->Arg(10000000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
