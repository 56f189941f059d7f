#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::filesystem::path CreateScratchDir() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dalk_fuzz_" + std::to_string(getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

void RemoveScratchDir();

const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = CreateScratchDir();
  // Registered after `dir` is complete, so it runs before `dir` is destroyed.
  static const bool removedAtExit = std::atexit(RemoveScratchDir) == 0;
  (void)removedAtExit;
  return dir;
}

void RemoveScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

void FuzzCheckFailed(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

std::string ScratchPath(const std::string& name) { return (ScratchDir() / name).string(); }

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  FUZZ_CHECK(out.good());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScratchListing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

// A small quarantine: every load allocates two read buffers of 1 MiB, and a
// quarantine of the default size turns each into fresh pages, slowing the
// fuzzing several times over.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
