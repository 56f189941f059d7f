// Where kriging estimates: the cells of a grid or the points of a target
// file, both in the data's coordinates (metres, or longitude/latitude in
// degrees), and how a target becomes planar metres: exactly as the run
// converts its points, from the same corner, so that distances match the
// variogram's.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingRequest.h"
#include "core/DataFile.h"

// The data's coordinates as the run took them.
struct TargetFrame {
  bool lonLat = false;
  // The corner longitude/latitude is measured from: the minima of the
  // table's coordinate columns (CDataFile::GetCoords).
  double lon0 = 0;
  double lat0 = 0;
  // The bounding box of the run's points, in the data's coordinates.
  KrigingExtent bounds;
};

// The frame of a run's points (RunPoints::frame).
TargetFrame TargetFrameOf(const RunPoints& points);

// Replaces (x, y), in the data's coordinates, by planar metres as the run's
// points are.
void ToPlanar(const TargetFrame& frame, double& x, double& y);

// The grid of a request in numbers: nx columns, ny rows, row 0 at the top.
struct GridGeometry {
  int64_t columns = 0;
  int64_t rows = 0;
  double xMin = 0;  // the grid's left edge
  double yMin = 0;  // its bottom edge
  double cellX = 0;
  double cellY = 0;

  double CentreX(int64_t column) const {
    return xMin + (static_cast<double>(column) + 0.5) * cellX;
  }
  // Row 0 is the top row.
  double CentreY(int64_t row) const {
    return yMin + (static_cast<double>(rows - 1 - row) + 0.5) * cellY;
  }
  double yMax() const { return yMin + static_cast<double>(rows) * cellY; }
  int64_t cells() const { return columns * rows; }
};

// The default cell size of an extent: its longer side / 200, rounded to the
// nearest of 1, 2, 2.5 and 5 times a power of ten; 1 for an extent of no
// size.
double DefaultCellSize(const KrigingExtent& extent);

// The geometry of `grid` over `frame`'s points; false with `error` ("the
// grid of 2000000 x 3 cells is larger than ...") when it has too many cells
// or its numbers are not usable.
bool GridGeometryOf(const KrigingGrid& grid, const TargetFrame& frame, GridGeometry& geometry,
                    std::string& error);

// Reads the targets of `points.file`, a point file whose columns 0 and 1
// hold their coordinates in the data's coordinate type (`lonLat`), into
// points.x and points.y in file order. A row without both coordinates is
// kept with NaN in them, so that the output has one line per row. False
// with `error`, a sentence naming the file and what is wrong, when the file
// cannot be read or, on longitude/latitude, holds a coordinate that cannot
// be degrees. May throw std::bad_alloc.
bool ReadTargetFile(KrigingPoints& points, bool lonLat, std::string& error);
