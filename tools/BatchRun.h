// dalk-batch: the Go! run of the application without windows, for scripts.
#pragma once

#include <cstdio>

#include "tools/BatchRequest.h"

// Runs the whole command: "Output:" and the result path on `out`; the
// application's messages (also the sentences about cells left out of a run
// that was written) or a one-line usage error on `err`, and while the run
// goes on a progress line when `err` is a terminal (unless --quiet). The run
// stops on StopFlag(). Returns the exit status: 0 result written, 1 the
// analysis failed or `out` could not be written (said on `err`), 2 bad
// arguments, 128 + the signal's number when a stop signal stopped the run.
int RunBatch(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
