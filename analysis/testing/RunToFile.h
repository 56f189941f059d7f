// Test support: a run of a point table's chosen columns that writes its
// result file (or one per direction) and asks for nothing else, as Go! does.
#pragma once

#include "analysis/directions/Directions.h"
#include "analysis/input/LagParameters.h"
#include "analysis/input/RunControl.h"
#include "analysis/result/ResultFileSystem.h"
#include "analysis/run/RunAnalysis.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

// Through `files` (null: the real files), reporting to `control`.
RunReport RunToFile(const CDataFile& data, const LagParameters& lags, const CString& path,
                    ResultFileSystem* files = nullptr, const RunControl& control = {});

// A directional run that writes one file per direction, each named after
// `path` (DirectionResultPaths).
RunReport RunDirectionsToFiles(const CDataFile& data, const LagParameters& lags,
                               const RunDirections& directions, const CString& path,
                               ResultFileSystem* files = nullptr);
