// Helpers shared by the benchmark programs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/DataFile.h"

// Peak resident set size of this process so far, in bytes.
std::size_t PeakRssBytes();

// A /proc/self/status field in bytes (VmRSS, VmHWM); 0 when unknown.
double StatusBytes(const std::string& field);

// Lowers the peak (VmHWM) to the current resident memory.
void ResetPeak();

// The processors this process may run on (fewer than the machine's under
// taskset or a container's CPU set), at least 1.
int UsableProcessors();

// n points uniform over width x height metres with three properties (columns
// X Y Zn Pb pH, values 0 to 100, seeded by n), written to a temporary file
// named after `tag` and loaded as the application does: planar, the three
// properties chosen. Null when the file cannot be written or read.
std::unique_ptr<CDataFile> LoadUniformPoints(int n, double width, double height,
                                             const std::string& tag);
