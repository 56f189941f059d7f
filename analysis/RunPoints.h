// The points a run uses: the rows of a point table whose two coordinate cells
// hold numbers. A point without both takes no part in any pair; a missing
// property value leaves only that value out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/DataFile.h"

// The rows of `data` whose x and y cells are not missing, ascending.
std::vector<int32_t> KeptRows(const CDataFile& data);

// The sample variance of the numbers of column `col` in `rows` (divisor
// m - 1 for m numbers, summed in the order of `rows`); 0.0 for one number or
// none. Over every row of a table without missing cells it equals
// CDataFile::Variance bit for bit.
double KeptVariance(const CDataFile& data, int col, const std::vector<int32_t>& rows);
