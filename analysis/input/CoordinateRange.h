// Longitude and latitude columns must hold degrees. A planar file run as
// longitude/latitude would give a plausible result in the wrong units, so a
// run on longitude/latitude refuses coordinates that cannot be degrees.
#pragma once

#include <cstdint>

#include "core/DataFile.h"
#include "platform/base/CString.h"

// The degrees a coordinate may hold, both ends included. Longitudes up to
// 360 allow the 0 to 360 convention.
inline constexpr double kLongitudeLowest = -180.0;
inline constexpr double kLongitudeHighest = 360.0;
inline constexpr double kLatitudeLowest = -90.0;
inline constexpr double kLatitudeHighest = 90.0;

// The first cell, in file order (row by row, the longitude before the
// latitude), of the two coordinate columns that holds a number outside its
// degrees. `column` is -1 when there is none.
struct NonDegreesCell {
  int column = -1;
  bool latitude = false;  // which range the value is outside
  double value = 0.0;
  int64_t line = 0;  // 1-based line of the file

  bool Any() const { return column >= 0; }
};

// Looks at the rows of `data` that hold numbers in both columns `lonCol` and
// `latCol` (the points a run uses). A column outside the table is not
// looked at.
NonDegreesCell FindNonDegrees(const CDataFile& data, int lonCol, int latCol);

// The same for the table's own coordinate columns; none when its coordinate
// type is kPlanar.
NonDegreesCell FindNonDegrees(const CDataFile& data);

// The remedy the window gives.
extern const char kChooseXyInDataSettings[];

// "Column X holds 798.2 on line 5, which is not a latitude (−90 to 90). " and
// then `remedy`. The value is written with the fewest digits that read back
// as it.
CString NonDegreesMessage(const CDataFile& data, const NonDegreesCell& cell, const char* remedy);
