// A run needs two points with both coordinates to form a pair; with fewer,
// every class would be empty and the result all zeros.
#pragma once

#include "core/DataFile.h"

extern const char kNoTwoPoints[];

// True when at least two rows of `data` hold numbers in both coordinate
// columns. Stops at the second.
bool HasTwoKeptPoints(const CDataFile& data);
