// Where kriging's estimates go, target by target in output order: the
// -krige.tsv file, the GeoTIFF, or the window's raster in memory. The run
// hands a writer runs of consecutive targets (whole grid rows for a grid)
// as they are computed, so nothing but one run of rows is held at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kriging/KrigingTargets.h"

// What a writer learns before the first row.
struct KrigingLayout {
  std::vector<std::string> names;  // the properties kriged, in column order
  bool grid = false;               // targets are the cells of `geometry`, rows from the top
  GridGeometry geometry;           // when grid
  std::string crsWkt;              // the coordinate reference system as WKT; empty: none
  int64_t targets = 0;             // in all
};

// Targets first .. first + count - 1 with their estimates; NaN where there is
// none.
struct KrigingRows {
  int64_t first = 0;
  int64_t count = 0;
  const double* x = nullptr;  // the data's coordinates
  const double* y = nullptr;
  std::vector<const double*> prediction;  // per property, count values
  std::vector<const double*> variance;
};

class KrigingWriter {
 public:
  virtual ~KrigingWriter() = default;
  // Before the first row; false with `error` (the reason, such as errno's
  // text) when the output cannot be begun.
  virtual bool Begin(const KrigingLayout& layout, std::string& error) = 0;
  // Turns `rows` into what Write puts out, into `buffer`; called on any
  // thread, for several runs of rows at once. Does nothing by default.
  virtual void Prepare(const KrigingRows& rows, std::string& buffer) const {
    (void)rows;
    (void)buffer;
  }
  // Puts out `rows`, with what Prepare made of them in `buffer`, runs in
  // target order, one at a time. False with `error` when a write fails.
  virtual bool Write(const KrigingRows& rows, const std::string& buffer, std::string& error) = 0;
  // After the last row: everything written and flushed. False with `error`.
  virtual bool Finish(std::string& error) = 0;
};
