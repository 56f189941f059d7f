// The one entry point of a run, shared by dalk-batch and every window: it
// checks the request once, reads the points once, hands the same points and
// lag classes to every part asked for (the semivariogram or one per
// direction, the map, the fits, their cross-validation, the anisotropy
// estimate), each part taking what an earlier one made, and puts all the
// run's files in place together: after a failure or a cancel every previous
// file is as it was.
#pragma once

#include <vector>

#include "analysis/run/RunReport.h"
#include "analysis/run/RunRequest.h"

// Blocks until done, reporting progress to and stopping on
// request.control; the caller shows report.Text() or prints what it needs.
// Every refusal comes before a file is touched, and a file that cannot be
// written is told before the long computation.
RunReport RunAnalysis(const RunRequest& request);

// The files `request` writes, in the order they are put in place: the
// result, or one per direction (DirectionResultPaths), then the map
// (MapPath), the kriging table and, for a grid, its GeoTIFF; none without a
// result path.
struct RunFilePaths {
  std::vector<CString> results;
  CString map;            // empty without a map
  CString krigingTable;   // empty without kriging
  CString krigingRaster;  // empty without kriging onto a grid

  std::vector<CString> All() const {
    std::vector<CString> all = results;
    for (const CString* path : {&map, &krigingTable, &krigingRaster}) {
      if (!path->IsEmpty()) all.push_back(*path);
    }
    return all;
  }
};
RunFilePaths FilePathsOf(const RunRequest& request);

// The refusal of a map whose cell arrays do not fit in memory.
extern const char kMapOutOfMemory[];
