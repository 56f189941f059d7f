// Helpers shared by the benchmark programs.
#pragma once

#include <cstddef>
#include <string>

// Peak resident set size of this process so far, in bytes.
std::size_t PeakRssBytes();

// A /proc/self/status field in bytes (VmRSS, VmHWM); 0 when unknown.
double StatusBytes(const std::string& field);

// Lowers the peak (VmHWM) to the current resident memory.
void ResetPeak();
