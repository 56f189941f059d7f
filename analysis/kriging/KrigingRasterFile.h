// A raster of kriging saved as a GeoTIFF: the file dalk-batch --krige writes
// for the same grid (KrigingGeoTiffWriter), put in place as a run puts its
// files (FileSet): written to a temporary file beside it and renamed over
// it only once complete, so a failure never leaves it half-written and
// keeps the previous file.
#pragma once

#include <string>

#include "analysis/kriging/KrigingRaster.h"
#include "analysis/result/ResultFileSystem.h"
#include "platform/base/CString.h"

// Writes `raster` at `path` through `files`. False with `problem`, a
// sentence that names the file and why (the folder is missing, the disk is
// full, GDAL's reason), and every file as it was. A path written in place
// (a device, a FIFO) is refused: GDAL writes a GeoTIFF by its name.
bool SaveKrigingGeoTiff(const KrigingRaster& raster, const CString& path, std::string& problem,
                        ResultFileSystem& files = DefaultResultFileSystem());
