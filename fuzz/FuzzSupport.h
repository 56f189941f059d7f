// Helpers shared by the fuzz targets: a scratch folder of this process,
// whole-file reads and writes, and a check that stops the run with a
// message, so that libFuzzer records the input.
#pragma once

#include <string>
#include <string_view>

// Prints "file:line: check failed: condition" and aborts when `condition`
// is false. Active in every build type.
#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) FuzzCheckFailed(__FILE__, __LINE__, #condition); \
  } while (0)

[[noreturn]] void FuzzCheckFailed(const char* file, int line, const char* condition);

// A folder of this process in the temporary directory, created on first use
// and removed when the process exits normally. Returns the path of `name` in
// it.
std::string ScratchPath(const std::string& name);

// Replaces the file at `path` by `bytes`; aborts when that fails.
void WriteBytes(const std::string& path, std::string_view bytes);
// The whole file at `path`; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Names of the entries of the scratch folder, sorted, each followed by a space.
std::string ScratchListing();
