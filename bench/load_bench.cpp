// Load speed and memory of the point table: a generated point file of
// 1,000,000 lines and 5 columns (about 41 MB) in the temporary directory.
// Target: Load under 0.3 s, peak memory the table (rows x columns x 8 bytes)
// plus a few megabytes. The same bytes from a pipe, which is read once and
// held in memory for the second pass: peak memory the table plus the text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "core/DataFile.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 5;

std::string& PointFilePath() {
  static std::string path;
  return path;
}

// Writes longitude, latitude and three properties per line, tab-separated,
// about 41 bytes a line. Returns false when the file cannot be written.
bool WritePointFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::mt19937_64 random(2024);
  std::uniform_real_distribution<double> lon(116.0, 117.0), lat(39.0, 40.0);
  std::uniform_real_distribution<double> zinc(10.0, 999.0), depth(1.0, 9.99), share(0.1, 0.99);
  for (int i = 0; i < kRows; ++i) {
    std::fprintf(file, "%.6f\t%.6f\t%.2f\t%.3f\t%.4f\n", lon(random), lat(random), zinc(random),
                 depth(random), share(random));
  }
  return std::fclose(file) == 0;
}

void BM_LoadPointFile(benchmark::State& state) {
  const std::string& path = PointFilePath();
  for (auto _ : state) {
    CDataFile table;
    if (table.Load(path.c_str()) != kRows || table.GetCols() != kCols) {
      state.SkipWithError("Load did not read the generated file");
      break;
    }
    benchmark::DoNotOptimize(table.GetData());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadPointFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Peak memory once the file benchmark has run, before the pipe's.
std::size_t& FilePeakBytes() {
  static std::size_t peak = 0;
  return peak;
}

// The file's bytes written into a pipe by a thread of its own, as cat does,
// and loaded from /dev/fd/N.
void BM_LoadPointFileFromPipe(benchmark::State& state) {
  if (FilePeakBytes() == 0) FilePeakBytes() = PeakRssBytes();
  const std::string& path = PointFilePath();
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    std::thread writer([&path, fd = fds[1]] {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      char buffer[1 << 16];
      std::size_t got = 0;
      while (file != nullptr && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (write(fd, buffer, got) != static_cast<ssize_t>(got)) break;
      }
      if (file != nullptr) std::fclose(file);
      close(fd);
    });
    CDataFile table;
    const int rows = table.Load(("/dev/fd/" + std::to_string(fds[0])).c_str());
    close(fds[0]);
    writer.join();
    if (rows != kRows || table.GetCols() != kCols) {
      state.SkipWithError("Load did not read the generated file from a pipe");
      break;
    }
    benchmark::DoNotOptimize(table.GetData());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadPointFileFromPipe)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PointFilePath() = (std::filesystem::temp_directory_path() / "dalk_load_bench.txt").string();
  if (!WritePointFile(PointFilePath())) {
    std::fprintf(stderr, "cannot write %s\n", PointFilePath().c_str());
    return 1;
  }
  const double mib = 1024.0 * 1024.0;
  const std::size_t before = PeakRssBytes();
  benchmark::RunSpecifiedBenchmarks();
  const std::size_t peak = PeakRssBytes();
  // Without the pipe's benchmark (a filter), the peak is the file's.
  const std::size_t filePeak = FilePeakBytes() != 0 ? FilePeakBytes() : peak;
  const double table = static_cast<double>(kRows) * kCols * sizeof(double);
  std::printf(
      "point file: %.1f MiB; table: %.1f MiB; peak RSS before loading: %.1f MiB, after: %.1f "
      "MiB; peak beyond the table: %.1f MiB\n",
      static_cast<double>(std::filesystem::file_size(PointFilePath())) / mib, table / mib,
      static_cast<double>(before) / mib, static_cast<double>(filePeak) / mib,
      (static_cast<double>(filePeak) - table) / mib);
  if (FilePeakBytes() != 0) {
    std::printf("from a pipe: peak RSS %.1f MiB, beyond the table %.1f MiB\n",
                static_cast<double>(peak) / mib, (static_cast<double>(peak) - table) / mib);
  }
  std::filesystem::remove(PointFilePath());
  benchmark::Shutdown();
  return 0;
}
