// Directional runs beside the omnidirectional one, as the pair loop and the
// result files: 100,000 generated planar points with 3 properties and the
// default lag parameters (nearly every pair in reach, the all-pairs loop),
// and 1,000,000 points with a maximum distance of 1/20 of the extent (the
// grid path). Each once without directions and once with the four
// directions 0, 45, 90 and 135 (tolerance 22.5), on every hardware thread,
// timing the better of two runs. Target: four directions at most 1.5 times
// the omnidirectional run. Reports the times and their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "analysis/directions/DirectionalSemivariogram.h"
#include "analysis/input/LagParameters.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFile.h"
#include "core/DataFile.h"

namespace {

constexpr double kWidth = 10000;  // metres
constexpr double kHeight = 8000;

std::unique_ptr<CDataFile> LoadPoints(int n) {
  return LoadUniformPoints(n, kWidth, kHeight, "directions");
}

// Seconds of one run, its result files written to a temporary file;
// negative when it failed.
double TimeRun(const CDataFile& table, const LagParameters& p, const RunDirections* directions) {
  const auto start = std::chrono::steady_clock::now();
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return -1;
  bool ok = true;
  if (directions == nullptr) {
    Semivariogram result;
    ok = ComputeSemivariogram(table, p, result) == SemivariogramStatus::kOk &&
         WriteResultFile(out, result);
  } else {
    LagRule rule;
    std::vector<Semivariogram> results;
    ok = CheckLagRule(table, p, &rule, static_cast<int32_t>(directions->azimuths.size())) ==
             SemivariogramStatus::kOk &&
         ComputeDirectionalSemivariograms(ReadRunPoints(table), rule, *directions, results) ==
             SemivariogramStatus::kOk;
    for (const Semivariogram& result : results) ok = ok && WriteResultFile(out, result);
  }
  std::fclose(out);
  if (!ok) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BestOfTwo(const CDataFile& table, const LagParameters& p, const RunDirections* directions) {
  const double first = TimeRun(table, p, directions);
  const double second = TimeRun(table, p, directions);
  return first < 0 || second < 0 ? -1 : std::min(first, second);
}

void BM_FourDirectionsBesideOne(benchmark::State& state) {
  const auto small = LoadPoints(100000);
  const auto large = LoadPoints(1000000);
  if (!small || !large) {
    state.SkipWithError("cannot generate the point tables");
    return;
  }
  const LagParameters defaults = DefaultLagParameters(small->GetHalfDiagonal());
  LagParameters shortRange = DefaultLagParameters(large->GetHalfDiagonal());
  shortRange.maxDistance = static_cast<float>(kWidth / 20);
  shortRange.interval = shortRange.maxDistance / 10;
  shortRange.bandWidth = shortRange.interval;
  RunDirections four;
  four.azimuths = {0, 45, 90, 135};

  for (auto _ : state) {
    const double all = BestOfTwo(*small, defaults, nullptr);
    const double allFour = BestOfTwo(*small, defaults, &four);
    const double grid = BestOfTwo(*large, shortRange, nullptr);
    const double gridFour = BestOfTwo(*large, shortRange, &four);
    if (all < 0 || allFour < 0 || grid < 0 || gridFour < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(all + allFour + grid + gridFour);
    state.counters["default_100k_s"] = all;
    state.counters["default_100k_4dir_s"] = allFour;
    state.counters["default_ratio"] = allFour / all;
    state.counters["short_1M_s"] = grid;
    state.counters["short_1M_4dir_s"] = gridFour;
    state.counters["short_ratio"] = gridFour / grid;
  }
}
BENCHMARK(BM_FourDirectionsBesideOne)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
