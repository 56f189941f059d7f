// What a run left out because cells hold no number: the points without both
// coordinates, per chosen property the values missing among the other
// points, and the first missing cell that left something out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/MissingCells.h"
#include "platform/base/CString.h"

struct LeftOutCells {
  int32_t points = 0;           // points left out for a missing coordinate
  std::vector<CString> names;   // the chosen properties, ascending column order
  std::vector<int32_t> values;  // per property: missing values of the points kept
  MissingCell first;            // row -1 when nothing was left out
  CString firstColumn;          // the name of the first cell's column

  bool Any() const { return first.row >= 0; }
};
