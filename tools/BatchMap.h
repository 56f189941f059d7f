// dalk-batch --map: the semivariogram map of the run, written beside its
// result file (MapPath: wells.svg gives wells-map.tsv).
#pragma once

#include <cstdio>
#include <string>

#include "analysis/input/LagParameters.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

// Before the run: the exit status when the map of a run on `table` (read
// from `pointFile`) with `lags` that writes `resultPath` cannot be made,
// with the reason on `err`: 2 when the map would overwrite the point file, 1
// when it would be refused (too many cells) or could not be written. 0 when
// it can, also when the run itself will be refused (it says why).
int CheckBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                  const std::string& pointFile, std::FILE* err);

// After the run's result file is written: makes the map and writes it
// beside the result, then "Output:" and its path on `out`, or the reason on
// `err`. Shows a progress line on `err` when `progress`; stops on
// StopFlag(). Returns the exit status: 0 written, 1 not written, 128 + the
// signal's number when a stop signal stopped it.
int WriteBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                  bool progress, std::FILE* out, std::FILE* err);
