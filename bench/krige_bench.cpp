// Speed of kriging onto targets, and a command line that kriges a point file
// through the library, for comparisons with gstat (compare_kriging.sh).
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
//
// Command line:
//   krige_bench --krige-file [dalk-batch options] POINTFILE
// takes dalk-batch's options (coordinates, properties, --krige's options
// with --model; --output names the result file the kriging files go
// beside), writes POINTFILE's -krige.tsv (and -krige.tif for a grid)
// directly, and prints the notes and the seconds of the kriging on standard
// error.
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
#include "tools/BatchOptions.h"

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
  field->frame = TargetFrameOf(field->table, field->points);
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

// The path of a kriging file beside the result file of `options`.
std::string KrigingPath(const BatchOptions& options, const char* ending) {
  std::string base = options.output.empty() ? options.pointFile : options.output;
  for (const char* extension : {".txt", ".svg"}) {
    const size_t length = std::strlen(extension);
    if (base.size() > length && base.compare(base.size() - length, length, extension) == 0) {
      base.resize(base.size() - length);
      break;
    }
  }
  return base + ending;
}

int KrigeFile(int argc, const char* const* argv) {
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "krige_bench: %s\n", error.c_str());
    return 2;
  }
  if (!options.krige || !options.kriging.model) {
    std::fprintf(stderr, "krige_bench: needs --krige and --model\n");
    return 2;
  }
  CDataFile table;
  table.SetCoordType(options.coordType);
  table.SetCoordCols(static_cast<int16_t>(options.xCol), static_cast<int16_t>(options.yCol));
  if (table.Load(options.pointFile.c_str()) < 0) {
    std::fprintf(stderr, "krige_bench: cannot read %s\n", options.pointFile.c_str());
    return 1;
  }
  for (int col = 0; col < table.GetCols(); ++col) {
    const bool chosen = options.properties.empty()
                            ? col != options.xCol && col != options.yCol
                            : std::find(options.properties.begin(), options.properties.end(),
                                        col) != options.properties.end();
    table.SetSelect(col, chosen ? CDataFile::kChosen : CDataFile::kNotChosen);
  }
  const RunPoints points = ReadRunPoints(table);
  const TargetFrame frame = TargetFrameOf(table, points);
  KrigingRequest& request = options.kriging;
  if (!request.grid && !ReadTargetFile(request.points, frame.lonLat, error)) {
    std::fprintf(stderr, "krige_bench: %s\n", error.c_str());
    return 1;
  }
  const std::vector<NestedModel> models(points.names.size(), *request.model);
  const std::string tsvPath = KrigingPath(options, "-krige.tsv");
  std::FILE* tsv = std::fopen(tsvPath.c_str(), "w");
  if (tsv == nullptr) {
    std::fprintf(stderr, "krige_bench: cannot write %s\n", tsvPath.c_str());
    return 1;
  }
  KrigingTsvWriter tsvWriter(tsv);
  KrigingGeoTiffWriter tiffWriter(KrigingPath(options, "-krige.tif"));
  std::vector<KrigingWriter*> writers = {&tsvWriter};
  if (request.grid) writers.push_back(&tiffWriter);
  const auto start = std::chrono::steady_clock::now();
  const KrigingReport report = KrigeProperties(points, frame, models, request, writers, {});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool closed = std::fclose(tsv) == 0;
  if (report.status != KrigingStatus::kOk || !closed) {
    std::fprintf(stderr, "krige_bench: kriging failed: %s\n", report.problem.c_str());
    return 1;
  }
  for (const std::string& note : KrigingNotes(report)) std::fprintf(stderr, "%s\n", note.c_str());
  std::printf("Output:%s\n", tsvPath.c_str());
  if (request.grid) std::printf("Output:%s\n", KrigingPath(options, "-krige.tif").c_str());
  std::fprintf(stderr, "seconds %.3f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--krige-file") == 0) {
    // argv[1] stands in for the program name of dalk-batch's options.
    return KrigeFile(argc - 1, argv + 1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
