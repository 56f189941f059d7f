/*
 * Turns a request for kriging targets into positions, either the cells of a grid or the rows of a
 * file. TargetFrameOf takes the corner and bounds from the run's points; GridGeometryOf falls back
 * on those bounds when the request gives no extent, and ToPlanar uses the corner to convert single
 * targets. Grids and file points stay in the data's coordinates, so on longitude/latitude they
 * must pass through ToPlanar before any distance is taken.
 */
#include "analysis/kriging/KrigingTargets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/input/CoordinateRange.h"
#include "core/LoadErrorMessage.h"

TargetFrame TargetFrameOf(const RunPoints& points) {
  const PointFrame& from = points.frame;
  TargetFrame frame;
  frame.lonLat = from.lonLat;
  frame.lon0 = from.lon0;
  frame.lat0 = from.lat0;
  // Filled by position, so the order must match the fields of KrigingExtent.
  frame.bounds = {from.xMin, from.yMin, from.xMax, from.yMax};
  return frame;
}

void ToPlanar(const TargetFrame& frame, double& x, double& y) {
  if (frame.lonLat) CDataFile::ToMetres(frame.lon0, frame.lat0, x, y);
}

double DefaultCellSize(const KrigingExtent& extent) {
  const double side = std::max(extent.xMax - extent.xMin, extent.yMax - extent.yMin) / 200;
  // Also catches a NaN side, before log10 could give a power that is not finite.
  if (!(side > 0) || !std::isfinite(side)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(side)));
  double best = power;
  // Nearness is by ratio, not difference: a side of 3.6 gives 5 (5 / 3.6 = 1.39) rather than 2.5
  // (3.6 / 2.5 = 1.44). Step 10 lets a side of 8 round up to the next power.
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (std::fabs(std::log(step * power / side)) < std::fabs(std::log(best / side)))
      best = step * power;
  }
  return best;
}

namespace {

// Cells along a side of `length` for cells of `cell`: enough to cover it,
// at least 1. A length that is a whole number of cells up to rounding takes
// that number.
double CellsAlong(double length, double cell) {
  const double cells = length / cell;
  const double whole = std::round(cells);
  // Without the tolerance, 1000.0000001 / 5 would be rounded up to 201 cells instead of 200.
  if (std::fabs(cells - whole) <= 1e-9 * std::max(1.0, whole)) return std::max(1.0, whole);
  return std::max(1.0, std::ceil(cells));
}

}  // namespace

bool GridGeometryOf(const KrigingGrid& grid, const TargetFrame& frame, GridGeometry& geometry,
                    std::string& error) {
  const KrigingExtent extent = grid.extent.value_or(frame.bounds);
  const double fallback = DefaultCellSize(extent);
  const double cellX = grid.cellX > 0 ? grid.cellX : fallback;
  // A cellX given alone makes square cells; a cellY given alone leaves cellX at the default.
  const double cellY = grid.cellY > 0 ? grid.cellY : (grid.cellX > 0 ? grid.cellX : fallback);
  const double width = extent.xMax - extent.xMin;
  const double height = extent.yMax - extent.yMin;
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) {
    error = "the grid's extent is not a rectangle";
    return false;
  }
  const double columns = CellsAlong(width, cellX);
  const double rows = CellsAlong(height, cellY);
  // Compared as doubles, because casting a value beyond int64_t's range is undefined; an infinite
  // count is refused here too.
  if (columns > static_cast<double>(kMaxGridSide) || rows > static_cast<double>(kMaxGridSide) ||
      columns * rows > static_cast<double>(kMaxGridCells)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the grid of %.0f x %.0f cells is larger than kriging takes (at most %lld "
                  "along a side and %lld in all); choose larger cells",
                  columns, rows, static_cast<long long>(kMaxGridSide),
                  static_cast<long long>(kMaxGridCells));
    error = text;
    return false;
  }
  geometry.columns = static_cast<int64_t>(columns);
  geometry.rows = static_cast<int64_t>(rows);
  // The lower left corner is kept, so a partial last cell extends the grid past xMax or yMax: 1001
  // in cells of 5 becomes 201 cells, 1005 wide.
  geometry.xMin = extent.xMin;
  geometry.yMin = extent.yMin;
  geometry.cellX = cellX;
  geometry.cellY = cellY;
  return true;
}

bool ReadTargetFile(KrigingPoints& points, bool lonLat, std::string& error) {
  CDataFile table;
  table.SetCoordType(lonLat ? CDataFile::kLonLat : CDataFile::kPlanar);
  table.SetCoordCols(0, 1);
  if (table.Load(CString(points.file.c_str())) < 0) {
    error = "The target file " + points.file +
            " cannot be read: " + std::string(LoadErrorReason(table.GetLoadError()).GetString());
    return false;
  }
  if (lonLat) {
    const NonDegreesCell cell = FindNonDegrees(table, 0, 1);
    if (cell.Any()) {
      error = "The target file " + points.file + " holds coordinates that are not degrees: " +
              std::string(NonDegreesMessage(table, cell, "").GetString());
      while (!error.empty() && error.back() == ' ') error.pop_back();
      return false;
    }
  }
  // The vectors are touched only after every check, so a false return leaves them as they were.
  const int rows = table.GetRows();
  points.x.resize(static_cast<size_t>(rows));
  points.y.resize(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const bool missing = table.IsMissing(row, 0) || table.IsMissing(row, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points.x[static_cast<size_t>(row)] = missing ? nan : table.GetValue(row, 0);
    points.y[static_cast<size_t>(row)] = missing ? nan : table.GetValue(row, 1);
  }
  return true;
}
