// The semivariogram map computed the plain way, every ordered pair against
// the cell rule, for tests of what is computed from a map.
//
// Cells of width W on a square of half-extent C: K = floor(2C / W) + 1 per
// axis, xul = -C - W / 2, yul = -C + (K - 1/2) W. Every ordered pair
// (i, j), i != j, adds delta = point i - point j when xul <= dx <= xul + K W
// and yul - K W <= dy <= yul, to the column min(floor((dx - xul) / W), K - 1)
// and the row from the top min(floor((yul - dy) / W), K - 1). A cell's centre
// is (xul + (column + 1/2) W, yul - (row + 1/2) W), its gamma the sum of the
// squared differences over 2N (NaN when N is 0).
#pragma once

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/testing/AnisotropicField.h"

// All K x K cells, rows from the top down, each row from left to right.
std::vector<MapCell> SemivariogramMapLoop(const std::vector<FieldPoint>& points, double cellWidth,
                                          double halfExtent);
// The same cells with the expected semivariance of `model` in place of the
// data's: each pair adds 2 gamma(delta) instead of its squared difference,
// so a cell holds the model averaged over its own pairs, free of noise.
std::vector<MapCell> ExpectedMapLoop(const std::vector<FieldPoint>& points, double cellWidth,
                                     double halfExtent, const AnisotropicModel& model);
