// Property values too large for a run: the squared differences of a chosen
// property, summed over every pair of points in double precision, must stay
// finite, or the result file would hold inf and nan. Checked before a run,
// from the numbers of the points that take part.
#pragma once

#include <cstdint>

#include "core/DataFile.h"
#include "platform/base/CString.h"

struct PropertyOverflow {
  int column = -1;       // the first chosen column too large; -1 when none is
  double magnitude = 0;  // the largest magnitude of its numbers in the run
  double limit = 0;      // the largest magnitude its numbers may have
};

// The largest magnitude that `numbers` values of a property may have so that
// the squared differences of all their pairs, and their squared deviations
// from their mean, summed in double precision in any order, stay finite.
// Shrinks as the pairs grow: about 4.7e153 for two numbers, 6.7e150 for a
// thousand; infinite for fewer than two.
double LargestUsableMagnitude(int64_t numbers);

// The refusal that names the column, its largest magnitude and the largest
// it may have, e.g. "The values of column V reach 1e+160 in magnitude: ...".
CString PropertyOverflowMessage(const CDataFile& data, const PropertyOverflow& overflow);
