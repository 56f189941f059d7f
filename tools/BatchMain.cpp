// dalk-batch: computes semivariograms from the command line.
#include <cstdio>
#include <string>

#include "platform/base/Trace.h"
#include "tools/BatchRun.h"
#include "tools/StopSignals.h"

int main(int argc, char** argv) {
  // Standard error carries the messages scripts read; debug builds would add
  // the destructors' trace lines to it.
  SetTraceSink([](const std::string&) {});
  CatchStopSignals();
  const int status = RunBatch(argc, argv, stdout, stderr);
  // A run stopped by a signal has cleaned up; the process now ends by it.
  if (StopSignal() != 0 && status == 128 + StopSignal()) EndByStopSignal(StopSignal());
  return status;
}
