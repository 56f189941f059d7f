// The -krige.tif file of a grid: a GeoTIFF written through GDAL with two
// Float64 bands per property, named NAME and NAME_var (the band
// descriptions), NaN as their nodata value, a north-up geotransform from the
// grid's top left corner and the grid's coordinate reference system. Rows
// are written as they come and flushed, so memory does not grow with the
// grid; files past 4 GiB become BigTIFF.
#pragma once

#include <string>

#include "analysis/kriging/KrigingWriter.h"

class GDALDataset;

class KrigingGeoTiffWriter : public KrigingWriter {
 public:
  // Writes the file at `path` (the temporary file the caller made and
  // renames into place; GDAL writes it anew).
  explicit KrigingGeoTiffWriter(std::string path);
  ~KrigingGeoTiffWriter() override;

  // Fails for targets that are no grid.
  bool Begin(const KrigingLayout& layout, std::string& error) override;
  bool Write(const KrigingRows& rows, const std::string& buffer, std::string& error) override;
  bool Finish(std::string& error) override;

 private:
  std::string path_;
  GDALDataset* dataset_ = nullptr;
  int64_t columns_ = 0;
  size_t properties_ = 0;
};

// The WKT of `definition` (an EPSG code such as "EPSG:32632", or any
// definition GDAL's SetFromUserInput accepts); false with GDAL's reason
// in `error` when it is none.
bool CrsWkt(const std::string& definition, std::string& wkt, std::string& error);
