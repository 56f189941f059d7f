// What a front end asks of a run: where its points come from, the lag
// parameters, which parts to make (directions, the map, fits, their
// cross-validation, the anisotropy estimate, kriging) and where the files
// go.
// dalk-batch turns its options into one, the windows their controls;
// RunAnalysis (RunAnalysis.h) carries it out and says what came of it in a
// RunReport.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analysis/directions/Directions.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/input/LagParameters.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingRequest.h"
#include "analysis/kriging/KrigingWriter.h"
#include "analysis/result/ResultFileSystem.h"
#include "analysis/result/ResultTable.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

struct RunRequest {
  // Where the points come from, one of:
  // - a point table, with its coordinate settings and chosen columns: the
  //   run checks it and reads its points once;
  const CDataFile* table = nullptr;
  // - the points of an earlier run (RunReport::points), already checked;
  std::shared_ptr<const RunPoints> points;
  // - a result read back: then only its fits are made, and their
  //   cross-validation on `points`, the points of the run that made it,
  //   where they are given.
  const ResultTable* result = nullptr;
  // With `result`: the same result as the run made it, before its file
  //   rounded it (where that run is at hand, as for a plot window of this
  //   session's Go!). The fits are then made to its numbers; null: to the
  //   file's.
  std::shared_ptr<const Semivariogram> resultAsRun;

  LagParameters lags;
  // The result file; with directions, the path each direction's file is
  // named after (DirectionResultPaths), and no omnidirectional file. Empty:
  // the run writes no file and keeps what it made in memory.
  CString resultPath;
  std::optional<RunDirections> directions;
  // The semivariogram map, written beside the result (MapPath), or kept in
  // the report without a result path.
  bool map = false;
  // Fits to every property's semivariogram (to each direction's, in a
  // directional run): the kinds and the fixed parts (FitRequest.h).
  std::optional<FitRequest> fit;
  // Leave-one-out cross-validation of every omnidirectional fit, from the
  // given number of nearest points (0: all other points).
  std::optional<int> crossValidation;
  // The anisotropy estimate of every property, from its points and its
  // omnidirectional fit of `fit` (AnisotropyOfPoints.h).
  bool anisotropy = false;
  // Kriging of every property onto a grid or target points, with the given
  // model or each property's fit (the anisotropic one where the anisotropy
  // is estimated and a direction stands out); its files go beside the
  // result.
  std::optional<KrigingRequest> kriging;
  // A writer of the caller's that kriging's rows go to as well (a window's
  // raster in memory); null: none.
  KrigingWriter* krigingWriter = nullptr;
  // The report keeps the run's points (RunReport::points), for a later
  // request on the same points.
  bool keepPoints = false;
  // Only the checks and the reading of the points: no part is made.
  bool checkOnly = false;

  RunControl control;
  // The file operations; null: the real files.
  ResultFileSystem* files = nullptr;
};
