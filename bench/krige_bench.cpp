// Speed of kriging onto targets (compare_kriging.sh holds dalk-batch --krige
// against gstat).
//
// Benchmarks (estimates kept in memory, no file):
//   BM_KrigeNearest/10000/T  10,000 points onto 500 x 500 cells, the 30
//                            nearest, T threads (0: the processors of the process)
//   BM_KrigeGlobal/5000/T    5,000 points onto 10^5 cells with all points: one
//                            factorisation, each prediction O(n), each variance
//                            O(n^2)
//   BM_KrigeFiles/10000      the first case with the TSV and GeoTIFF written
// Goals: at least 1.3 x the processors faster than gstat's krige, and faster
// than it on one processor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "analysis/fit/ModelString.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/kriging/KrigingTsvWriter.h"

namespace {

// Keeps nothing but a sum, so the estimates must be computed.
class DiscardWriter : public KrigingWriter {
 public:
  bool Begin(const KrigingLayout&, std::string&) override { return true; }
  bool Write(const KrigingRows& rows, const std::string&, std::string&) override {
    for (size_t p = 0; p < rows.prediction.size(); ++p) {
      for (int64_t t = 0; t < rows.count; ++t) sum_ += rows.prediction[p][t];
    }
    return true;
  }
  bool Finish(std::string&) override { return true; }
  double sum() const { return sum_; }

 private:
  double sum_ = 0;
};

// n points uniform over 10 km x 8 km with one smooth property and noise.
struct Field {
  CDataFile table;
  RunPoints points;
  TargetFrame frame;
};

std::unique_ptr<Field> MakeField(int n) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("dalk_krige_" + std::to_string(n) + ".txt"))
          .string();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return nullptr;
  std::mt19937_64 random(n);
  std::uniform_real_distribution<double> unit(0, 1);
  std::fprintf(file, "X Y A\n");
  for (int i = 0; i < n; ++i) {
    const double x = 10000 * unit(random), y = 8000 * unit(random);
    std::fprintf(file, "%.3f %.3f %.5f\n", x, y,
                 std::sin(x / 900) + std::cos(y / 700) + 0.5 * unit(random));
  }
  std::fclose(file);
  auto field = std::make_unique<Field>();
  field->table.SetCoordType(CDataFile::kPlanar);
  const bool loaded = field->table.Load(path.c_str()) == n;
  std::filesystem::remove(path);
  if (!loaded) return nullptr;
  field->table.SetSelect(2, CDataFile::kChosen);
  field->points = ReadRunPoints(field->table);
  field->frame = TargetFrameOf(field->points);
  return field;
}

NestedModel Model() {
  NestedModel model;
  std::string error;
  ParseModelString("0.05 Nug + 0.8 Exp(800)", model, error);
  return model;
}

KrigingRequest GridRequest(double cellX, double cellY) {
  KrigingRequest request;
  request.grid = KrigingGrid{cellX, cellY, KrigingExtent{0, 0, 10000, 8000}};
  return request;
}

void Report(benchmark::State& state, const KrigingReport& report, int64_t targets) {
  state.counters["ok"] = report.status == KrigingStatus::kOk;
  state.counters["targets/s"] = benchmark::Counter(static_cast<double>(targets),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Kriges `n` points onto `request`'s grid with `threads` threads (0: the
// processors of the process), the estimates kept in memory.
void KrigeInMemory(benchmark::State& state, KrigingRequest request, int64_t targets) {
  const std::unique_ptr<Field> field = MakeField(static_cast<int>(state.range(0)));
  const std::vector<NestedModel> models = {Model()};
  RunControl control;
  control.threads = static_cast<int>(state.range(1));
  KrigingReport report;
  for (auto _ : state) {
    DiscardWriter discard;
    report = KrigeProperties(field->points, field->frame, models, request, {&discard}, control);
    benchmark::DoNotOptimize(discard.sum());
  }
  Report(state, report, targets);
}

void BM_KrigeNearest(benchmark::State& state) {
  KrigingRequest request = GridRequest(20, 16);
  request.neighbours = 30;
  KrigeInMemory(state, request, 500 * 500);
}
BENCHMARK(BM_KrigeNearest)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

void BM_KrigeGlobal(benchmark::State& state) {
  // 400 x 250 cells; every point a neighbour of every target.
  KrigingRequest request = GridRequest(25, 32);
  request.neighbours = static_cast<int>(state.range(0));
  KrigeInMemory(state, request, 400 * 250);
}
BENCHMARK(BM_KrigeGlobal)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_KrigeFiles(benchmark::State& state) {
  const std::unique_ptr<Field> field = MakeField(static_cast<int>(state.range(0)));
  KrigingRequest request = GridRequest(20, 16);
  request.neighbours = 30;
  const std::vector<NestedModel> models = {Model()};
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string tsvPath = (dir / "dalk_krige_bench.tsv").string();
  const std::string tifPath = (dir / "dalk_krige_bench.tif").string();
  KrigingReport report;
  for (auto _ : state) {
    std::FILE* tsv = std::fopen(tsvPath.c_str(), "w");
    KrigingTsvWriter table(tsv);
    KrigingGeoTiffWriter tiff(tifPath);
    report = KrigeProperties(field->points, field->frame, models, request, {&table, &tiff}, {});
    std::fclose(tsv);
  }
  std::filesystem::remove(tsvPath);
  std::filesystem::remove(tifPath);
  Report(state, report, 500 * 500);
}
BENCHMARK(BM_KrigeFiles)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
