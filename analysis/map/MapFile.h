// The map file of a semivariogram map: tab-separated, a header line
// "DX<TAB>DY" followed per property (in column order) by "N_NAME<TAB>NAME",
// then one line per cell, rows from the top (largest DY) down and each row
// from left to right: the cell's centre, and per property its ordered pairs
// and its semivariance, or NA where it has no pair. Centres and
// semivariances are written "%.10g". The file is also a point file, with
// DX and DY as its coordinates and NA as missing cells.
#pragma once

#include <cstdio>
#include <string>

#include "analysis/map/SemivariogramMap.h"
#include "platform/base/CString.h"

// Where the map of a run that writes its result to `resultPath` goes: the
// path with its final ".svg" replaced by "-map.tsv" (wells.svg gives
// wells-map.tsv). A result path without that ending gets "-map.tsv"
// appended. (A result written where it stands, to a stream or a device,
// takes no map beside it.)
CString MapPath(const CString& resultPath);

// Writes the whole map to `out`. Returns false as soon as a write fails; the
// caller then discards what was written.
bool WriteMapFile(std::FILE* out, const SemivariogramMap& map);

// The same text in memory. May throw std::bad_alloc.
std::string MapFileText(const SemivariogramMap& map);
