// dalk-batch --map: the semivariogram map of the run, written beside its
// result file (MapPath: wells.svg gives wells-map.tsv).
#pragma once

#include <cstdio>

#include "analysis/LagParameters.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

// Before the run: false, with the reason on `err`, when the map of a run
// on `table` with `lags` that writes `resultPath` would be refused (too many
// cells) or could not be written. True also when the run itself will be
// refused; it says why.
bool CheckBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                   std::FILE* err);

// After the run's result file is written: makes the map and writes it
// beside the result, then "Output:" and its path on `out`, or the reason on
// `err`. Shows a progress line on `err` when `progress`; stops on
// StopFlag(). Returns the exit status: 0 written, 1 not written, 128 + the
// signal's number when a stop signal stopped it.
int WriteBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                  bool progress, std::FILE* out, std::FILE* err);
