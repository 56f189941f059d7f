// The point file of a dalk-batch run: read as text or, for a GIS file,
// its --layer through GDAL, with the coordinate type the command line or
// the layer's coordinate system gives.
#pragma once

#include <cstdio>
#include <string>

#include "core/DataFile.h"
#include "tools/BatchOptions.h"

// Loads `path` into `table`, writes what the load found (LoadNoteTexts) to
// `err` a line each, and sets the coordinate type: --planar or --lonlat
// when given, else the one a GIS layer's system implies, else
// longitude/latitude. False, with the refusal written to `err`, when the
// file cannot be read.
bool LoadBatchPointFile(const BatchOptions& options, const std::string& path, CDataFile& table,
                        std::FILE* err);

// The coordinate system of the run's points for output that carries one (a
// kriging GeoTIFF), as a definition GDAL reads: --crs as given, else the
// layer's WKT; empty for a text file without --crs.
std::string BatchCrsDefinition(const BatchOptions& options, const CDataFile& table);
