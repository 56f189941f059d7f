// The semivariogram map of a run, made and written as the run makes and
// writes its result file: from the same point table and lag parameters, to
// the map path beside the result (MapPath). Shared by the windows and
// dalk-batch; the caller shows `message` and nothing else.
#pragma once

#include "analysis/input/LagParameters.h"
#include "analysis/run/SemivariogramRun.h"
#include "analysis/map/SemivariogramMap.h"
#include "analysis/result/ResultFileSystem.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

struct MapRunResult {
  // Written: the complete map file is in place. CannotWrite: a previous
  // map file is intact. Refused: too many cells, not enough memory, or a
  // run that is refused itself. Cancelled: stopped through the RunControl;
  // no file was touched.
  RunOutcome outcome;
  CString message;  // "Output:" + path, or why there is no map
  MapStatus status = MapStatus::kOk;
};

// The map's refusals that can be told before the run it goes with: a map of
// too many cells (MapTooLargeMessage), or a map path that cannot be written
// ("Can Not Generate Output File" and why). Empty when neither holds, also
// when the run itself will be refused (it says why). Changes nothing.
CString MapRefusal(const CDataFile& data, const LagParameters& lags, const CString& mapPath,
                   ResultFileSystem& files);

// Reads the run's points of `data` (the kept points and chosen columns, in
// planar metres), computes their map with the cells of `lags`' interval and
// maximum distance, and writes it to `mapPath` (replaced only once the new
// one is complete). Blocks until done, reporting its progress to `control`
// and stopping once its cancel flag is set.
MapRunResult RunSemivariogramMap(const CDataFile& data, const LagParameters& lags,
                                 const CString& mapPath, ResultFileSystem& files,
                                 const RunControl& control = {});
MapRunResult RunSemivariogramMap(const CDataFile& data, const LagParameters& lags,
                                 const CString& mapPath, const RunControl& control = {});

// The refusal of a map whose cell arrays do not fit in memory.
extern const char kMapOutOfMemory[];
// The refusal of a map of a run that is itself refused.
extern const char kMapOfRefusedRun[];
