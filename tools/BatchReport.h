// What dalk-batch prints of a run's report: "Output:" and each file's path,
// the tables of fits and anisotropy estimates on standard output; the
// refusal, the notes and the sentences about what the run found wanting on
// standard error.
#pragma once

#include <cstdio>

#include "analysis/run/RunReport.h"
#include "core/DataFile.h"
#include "tools/BatchOptions.h"
#include "tools/BatchOutput.h"

// Prints the report of a run on `table` and returns the exit status: 0
// written, 1 not, 128 + the signal's number when a stop signal stopped it.
int PrintBatchReport(const RunReport& report, const BatchOptions& options, const CDataFile& table,
                     BatchOutput& out, std::FILE* err);
