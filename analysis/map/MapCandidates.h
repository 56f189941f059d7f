// The inner loop of the semivariogram map: the cells of one point's
// candidate partners, in a form the compiler turns into vector instructions
// (no branch, no call per pair).
#pragma once

#include <cstdint>

#include "analysis/map/MapLayout.h"

// For each k < count: cells[k] = layout.CellOf(xi - x[partners[k]], yi -
// y[partners[k]]), the same cell bit for bit, or -1 outside the map.
void CellsOfCandidates(const MapLayout& layout, double xi, double yi, const int32_t* partners,
                       int64_t count, const double* x, const double* y, int32_t* cells);
