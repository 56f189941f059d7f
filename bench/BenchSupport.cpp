/*
 * Measures this process's memory and processors through Linux's own interfaces, and builds
 * repeatable point tables by writing a temporary text file and loading it back.
 */
#include "BenchSupport.h"

#include <sched.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

std::size_t PeakRssBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB on Linux
}

// Reads word by word: a line such as "VmRSS: 2048 kB" matches on its first word, colon included,
// and gives 2048 * 1024 = 2,097,152.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field + ":") {
      double kib = 0;
      status >> kib;
      return kib * 1024;
    }
    // Drops the rest of the line, so that the next word read is again a field name.
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}

std::unique_ptr<CDataFile> LoadUniformPoints(int n, double width, double height,
                                             const std::string& tag) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("dalk_" + tag + "_" + std::to_string(n) + ".txt"))
          .string();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return nullptr;
  std::mt19937_64 random(n);
  std::uniform_real_distribution<double> x(0, width), y(0, height), value(0, 100);
  std::fprintf(file, "X Y Zn Pb pH\n");
  for (int i = 0; i < n; ++i) {
    std::fprintf(file, "%.3f %.3f %.3f %.3f %.3f\n", x(random), y(random), value(random),
                 value(random), value(random));
  }
  // Buffered text may reach the disk only at fclose, so a full disk can first show here.
  const bool written = std::fclose(file) == 0;
  auto table = std::make_unique<CDataFile>();
  const bool loaded = written && table->Load(path.c_str()) == n;
  // Removed before the check, so a failed load leaves no file behind either.
  std::filesystem::remove(path);
  if (!loaded) return nullptr;
  table->SetCoordType(CDataFile::kPlanar);
  table->SetSelect(0, CDataFile::kNotChosen);
  table->SetSelect(1, CDataFile::kNotChosen);
  for (int col = 2; col < 5; ++col) table->SetSelect(col, CDataFile::kChosen);
  return table;
}
