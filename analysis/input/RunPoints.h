// The points of a run, read from the point table once: the rows whose two
// coordinate cells hold numbers (the kept points), their planar coordinates,
// the values of the chosen properties, and what the run needs to know of
// them before the pair work: their sample variances, the cells left out for
// holding no number, whether a property's values are too large to square,
// and whether coordinates taken for degrees can be degrees.
// Everything after this step reads these vectors, never the table.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/input/CoordinateRange.h"
#include "analysis/input/LeftOutCells.h"
#include "analysis/input/PropertyOverflow.h"
#include "analysis/input/PropertyPoints.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

// The columns of `data` chosen for analysis (selection flag kChosen),
// ascending.
std::vector<int> ChosenColumns(const CDataFile& data);

// True when a chosen column has a missing cell anywhere in the table: the run
// then counts, per class and property, the pairs whose two values are
// numbers. Cheap: asks the table's per-column counts.
bool HasMissingValues(const CDataFile& data, const std::vector<int>& columns);

// Where the planar coordinates of a run's points come from: on
// longitude/latitude, metres from the corner (lon0, lat0), the smallest
// longitude and latitude of the table (CDataFile::ToMetres); and the kept
// points' bounding box in the table's own coordinates (degrees on
// longitude/latitude). What kriging needs to place targets as the points.
struct PointFrame {
  bool lonLat = false;
  double lon0 = 0;
  double lat0 = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // all 0 without points
};

struct RunPoints {
  std::vector<int> columns;      // the chosen columns, ascending
  std::vector<CString> names;    // their names
  std::vector<int32_t> rows;     // per kept point its row in the table, ascending
  std::vector<double> x, y;      // per kept point its planar coordinates, metres
  // Per property, per kept point: the value, NaN where its cell is missing.
  std::vector<std::vector<double>> values;
  // A chosen column has a missing cell (HasMissingValues).
  bool missingValues = false;
  // Per property: the sample variance of its numbers among the kept points
  // (divisor m - 1 for m numbers, summed in point order); 0.0 for one number
  // or none. Over a table without missing cells it equals
  // CDataFile::Variance bit for bit.
  std::vector<double> variances;
  LeftOutCells leftOut;
  // The first chosen property whose numbers among the kept points are too
  // large to square and sum; column -1 when none is.
  PropertyOverflow overflow;
  // On longitude/latitude, the first coordinate of a kept point that cannot
  // be degrees; none on planar coordinates.
  NonDegreesCell nonDegrees;
  PointFrame frame;

  int32_t count() const { return static_cast<int32_t>(rows.size()); }
  int32_t properties() const { return static_cast<int32_t>(columns.size()); }
};

// Per property, the kept points whose value is a number: what
// cross-validation of its model works on.
std::vector<PropertyPoints> PropertyPointsOf(const RunPoints& points);

// Reads the kept points and the chosen columns of `data` in one pass over
// the table. May throw std::bad_alloc.
RunPoints ReadRunPoints(const CDataFile& data);
