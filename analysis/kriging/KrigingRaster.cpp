/*
 * Keeps a grid's estimates in one vector per property and replays them to another writer. Begin
 * sizes the vectors and resets the progress, Write copies each run to the place its first target
 * gives, and Finish only sets a flag that counts together with the number of targets written.
 * WriteTo changes nothing here: it passes pointers into the kept values and works out the
 * coordinates again from the grid's geometry.
 */
#include "analysis/kriging/KrigingRaster.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <new>

namespace {

// Rows a run of WriteTo hands on at once: about 64k cells, one row at least.
constexpr int64_t kCellsPerRun = 65536;

std::string GridSize(const GridGeometry& grid) {
  char text[64];
  std::snprintf(text, sizeof text, "%" PRId64 " x %" PRId64, grid.columns, grid.rows);
  return text;
}

}  // namespace

bool KrigingRaster::Begin(const KrigingLayout& layout, std::string& error) {
  prediction_.clear();
  variance_.clear();
  written_ = 0;
  finished_ = false;
  layout_ = layout;
  if (!layout.grid) {
    error = "A map in memory needs a grid of targets.";
    return false;
  }
  const int64_t cells = layout.geometry.cells();
  const int64_t properties = static_cast<int64_t>(layout.names.size());
  // Dividing the limit avoids a product that could overflow. Two properties allow 16000000 / 2 =
  // 8000000 cells, so 4000 x 2000 passes and 4000 x 2001 does not. Without properties the first
  // test prevents a division by zero.
  if (properties > 0 && cells > kMaxValues / properties) {
    error = "The map of " + GridSize(layout.geometry) + " cells is larger than a window holds (" +
            std::to_string(kMaxValues) +
            " cells): choose larger cells, or krige the grid with dalk-batch --krige --grid, "
            "which streams any grid to its files.";
    return false;
  }
  try {
    const std::vector<double> none(static_cast<size_t>(cells),
                                   std::numeric_limits<double>::quiet_NaN());
    prediction_.assign(static_cast<size_t>(properties), none);
    variance_.assign(static_cast<size_t>(properties), none);
  } catch (const std::bad_alloc&) {
    // The second assign can fail after the first succeeded, so both are emptied to keep their
    // sizes equal.
    prediction_.clear();
    variance_.clear();
    error = "Not enough memory for the map of " + GridSize(layout.geometry) + " cells.";
    return false;
  }
  return true;
}

bool KrigingRaster::Write(const KrigingRows& rows, const std::string&, std::string& error) {
  // The size tests also refuse rows with properties after a Begin that failed, since the vectors
  // are then empty.
  if (rows.first < 0 || rows.count < 0 || rows.first + rows.count > layout_.targets ||
      rows.prediction.size() != prediction_.size() || rows.variance.size() != variance_.size()) {
    error = "Kriging handed the map targets beyond its grid.";
    return false;
  }
  for (size_t p = 0; p < prediction_.size(); ++p) {
    std::copy_n(rows.prediction[p], rows.count, prediction_[p].begin() + rows.first);
    std::copy_n(rows.variance[p], rows.count, variance_[p].begin() + rows.first);
  }
  // This counts targets without noting which ones, so complete() relies on each target being
  // handed over once.
  written_ += rows.count;
  return true;
}

bool KrigingRaster::Finish(std::string&) {
  finished_ = true;
  return true;
}

bool KrigingRaster::WriteTo(KrigingWriter& writer, std::string& error) const {
  if (!writer.Begin(layout_, error)) return false;
  const GridGeometry& grid = layout_.geometry;
  // 20 columns give 65536 / 20 = 3276 rows a run; 100000 columns give 0, raised to one row. The
  // inner max keeps a grid without columns from dividing by zero.
  const int64_t rowsPerRun =
      std::max<int64_t>(1, kCellsPerRun / std::max<int64_t>(1, grid.columns));
  std::vector<double> x, y;
  std::string buffer;
  for (int64_t row = 0; row < grid.rows; row += rowsPerRun) {
    const int64_t rows = std::min(rowsPerRun, grid.rows - row);
    KrigingRows run;
    run.first = row * grid.columns;
    run.count = rows * grid.columns;
    x.clear();
    y.clear();
    for (int64_t r = row; r < row + rows; ++r) {
      for (int64_t column = 0; column < grid.columns; ++column) {
        x.push_back(grid.CentreX(column));
        y.push_back(grid.CentreY(r));
      }
    }
    // The pointers are taken only after the loops, as push_back may move the storage while the
    // vectors grow.
    run.x = x.data();
    run.y = y.data();
    for (size_t p = 0; p < prediction_.size(); ++p) {
      run.prediction.push_back(prediction_[p].data() + run.first);
      run.variance.push_back(variance_[p].data() + run.first);
    }
    buffer.clear();
    writer.Prepare(run, buffer);
    if (!writer.Write(run, buffer, error)) return false;
  }
  return writer.Finish(error);
}
