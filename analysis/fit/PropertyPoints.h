// The points of one property that leave-one-out kriging works on: the rows
// of a point table whose x and y cells hold numbers and whose property cell
// holds one, with their planar coordinates in metres as the run computes
// them (CDataFile::GetCoords, longitude/latitude converted).
#pragma once

#include <cstdint>
#include <vector>

#include "core/DataFile.h"

struct PropertyPoints {
  std::vector<double> x;      // metres
  std::vector<double> y;      // metres
  std::vector<double> value;  // the property's numbers
  std::vector<int32_t> rows;  // the table rows they come from, ascending
};

// The points of property column `column` of `table` under its coordinate
// settings; none for a column outside the table.
PropertyPoints GatherPropertyPoints(const CDataFile& table, int column);
