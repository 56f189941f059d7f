// The inner loops of the semivariogram map over one point's candidate
// partners, in forms the compiler turns into vector instructions (no
// branch, no call per pair): their cells, then the pairs that are in the map.
#pragma once

#include <cstdint>

#include "analysis/kernel/SemivariogramKernel.h"
#include "analysis/map/MapLayout.h"

// For each k < count: cells[k] = layout.CellOf(x[i] - x[j], y[i] - y[j]) for
// j = partners[k], the same cell bit for bit, or -1 outside the map and for
// j = i (a point is no partner of its own). Point j's coordinates are
// records[j * stride] and records[j * stride + 1]; the candidates' cells
// through the loop for `unit` (by default the run's), which the processor
// must have.
void CellsOfCandidates(const MapLayout& layout, int32_t i, const int32_t* partners, int64_t count,
                       const double* records, int64_t stride, int32_t* cells,
                       VectorUnit unit = ChosenVectorUnit());

// Copies the cells and partners of the candidates whose cell is not -1 to
// keptCells and keptPartners (room for `count` each), in their order;
// returns how many.
int64_t KeepPairsInMap(const int32_t* cells, const int32_t* partners, int64_t count,
                       int32_t* keptCells, int32_t* keptPartners);
