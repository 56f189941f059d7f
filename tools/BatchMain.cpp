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
  return RunBatch(argc, argv, stdout, stderr);
}
