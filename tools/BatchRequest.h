// dalk-batch's options turned into a run request: the point file loaded, its
// columns checked and chosen, the result paths checked against the point
// file, the lag parameters.
#pragma once

#include <cstdio>

#include "analysis/input/LagParameters.h"
#include "analysis/run/RunRequest.h"
#include "core/DataFile.h"
#include "tools/BatchOptions.h"

// The exit statuses.
constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The lag parameters of a batch run: the application's defaults from the
// half-diagonal (metres), then each given value as if typed into its field
// and the field left, in the order interval, band width, maximum distance,
// steps.
LagParameters BatchLagParameters(const BatchOptions& options, double halfDiagonal);

// Loads the point file into `table` and fills `request` for it. Returns
// kExitWritten when the run may go; otherwise the exit status, with the
// complaint on `err` (a usage error as "dalk-batch: ...").
int MakeBatchRequest(const BatchOptions& options, CDataFile& table, RunRequest& request,
                     std::FILE* err);
