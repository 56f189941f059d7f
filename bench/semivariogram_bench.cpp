// Speed and memory of the semivariogram run: generated planar points (3
// properties, uniform over 10 km x 8 km), the application's default lag
// parameters, n = 5,000, 20,000 and 50,000. Reports pairs per second and the
// peak resident memory after each size. The plain reference loop runs beside
// it at the two smaller sizes, and the run again on the same points with a
// tenth of the property values missing ("NA").
// Targets at n = 20,000: the run at least 6 times faster than the reference
// loop; memory O(n + P x K), no pair arrays. With missing values the pairs
// per second stay within 1.3 times those without.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "analysis/input/LagParameters.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/result/ResultFile.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "core/DataFile.h"

namespace {

constexpr int kProperties = 3;

// The planar table of n generated points, loaded once per size and kept.
// With `missing`, one property value in ten is "NA"; the points and the
// numbers are the same either way.
const CDataFile* PointTable(int n, bool missing = false) {
  static std::map<std::pair<int, bool>, std::unique_ptr<CDataFile>> tables;
  std::unique_ptr<CDataFile>& table = tables[{n, missing}];
  if (table) return table.get();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("dalk_semivariogram_bench_" + std::to_string(n) + ".txt"))
                               .string();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return nullptr;
  std::mt19937_64 random(n);
  std::mt19937_64 gaps(n + 1);
  std::uniform_real_distribution<double> x(0, 10000), y(0, 8000), value(0, 100);
  std::fprintf(file, "X Y A B C\n");
  for (int i = 0; i < n; ++i) {
    std::fprintf(file, "%.3f %.3f", x(random), y(random));
    for (int p = 0; p < kProperties; ++p) {
      const double v = value(random);
      if (missing && gaps() % 10 == 0) {
        std::fprintf(file, " NA");
      } else {
        std::fprintf(file, " %.4f", v);
      }
    }
    std::fprintf(file, "\n");
  }
  std::fclose(file);
  table = std::make_unique<CDataFile>();
  const int rows = table->Load(path.c_str());
  std::filesystem::remove(path);
  if (rows != n) return nullptr;
  table->SetCoordType(CDataFile::kPlanar);
  table->SetSelect(0, CDataFile::kNotChosen);
  table->SetSelect(1, CDataFile::kNotChosen);
  for (int col = 2; col < 2 + kProperties; ++col) table->SetSelect(col, CDataFile::kChosen);
  return table.get();
}

// Calls write(table, parameters, stream) once per iteration on the table of
// state.range(0) points with the default lag parameters, writing to an
// anonymous temporary file; then reports pairs per second and peak memory.
template <typename Write>
void RunOnTable(benchmark::State& state, Write write, bool missing = false) {
  const int n = static_cast<int>(state.range(0));
  const CDataFile* table = PointTable(n, missing);
  if (table == nullptr) {
    state.SkipWithError("cannot generate the point table");
    return;
  }
  const LagParameters p = DefaultLagParameters(table->GetHalfDiagonal());
  for (auto _ : state) {
    std::FILE* out = std::tmpfile();
    const bool ok = out != nullptr && write(*table, p, out);
    if (out != nullptr) std::fclose(out);
    if (!ok) {
      state.SkipWithError("the run failed");
      return;
    }
  }
  const double pairs = 0.5 * n * (n - 1.0);
  state.counters["pairs/s"] = benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = static_cast<double>(PeakRssBytes()) / (1024.0 * 1024.0);
}

// The run as the application makes it: the pair loop and the result file.
void BM_Semivariogram(benchmark::State& state) {
  RunOnTable(state, [](const CDataFile& table, const LagParameters& p, std::FILE* out) {
    Semivariogram result;
    return ComputeSemivariogram(table, p, result) == SemivariogramStatus::kOk &&
           WriteResultFile(out, result);
  });
}
BENCHMARK(BM_Semivariogram)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run with a tenth of the property values missing: the kernel's
// accumulation that leaves them out.
void BM_SemivariogramMissing(benchmark::State& state) {
  RunOnTable(
      state,
      [](const CDataFile& table, const LagParameters& p, std::FILE* out) {
        Semivariogram result;
        return ComputeSemivariogram(table, p, result) == SemivariogramStatus::kOk &&
               result.countsValuePairs() && WriteResultFile(out, result);
      },
      true);
}
BENCHMARK(BM_SemivariogramMissing)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReferenceLoop(benchmark::State& state) {
  RunOnTable(state, [](const CDataFile& table, const LagParameters& p, std::FILE* out) {
    WriteReferenceSemivariogram(table, p, out);
    return true;
  });
}
BENCHMARK(BM_ReferenceLoop)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
