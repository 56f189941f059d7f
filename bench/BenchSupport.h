// Helpers shared by the benchmark programs.
#pragma once

#include <cstddef>

// Peak resident set size of this process so far, in bytes.
std::size_t PeakRssBytes();
