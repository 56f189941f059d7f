#include "tools/BatchRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "analysis/input/RunThreads.h"
#include "analysis/run/RunAnalysis.h"
#include "platform/base/Version.h"
#include "tools/BatchOutput.h"
#include "tools/BatchReport.h"
#include "tools/BatchRequest.h"
#include "tools/ProgressLine.h"
#include "tools/StopSignals.h"

namespace {

int RunCommand(int argc, const char* const* argv, BatchOutput& out, std::FILE* err) {
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(argc, argv, options, error)) {
    std::fprintf(err, "dalk-batch: %s\n", error.c_str());
    return kExitUsage;
  }
  // For every part of the run, through RunThreads: a RunControl's own
  // threads would be taken even for a run too small to share.
  ChooseRunThreads(options.threads.value_or(0));
  if (options.help) {
    out.Put(kBatchUsage);
    return kExitWritten;
  }
  if (options.version) {
    out.PutLine(kVersionLine);
    return kExitWritten;
  }
  CDataFile table;
  RunRequest request;
  const int status = MakeBatchRequest(options, table, request, err);
  if (status != kExitWritten) return status;
  RunReport report;
  {
    ProgressLine line(err, !options.quiet && isatty(fileno(err)));
    request.control.progress = [&line](const RunProgress& progress) { line.Report(progress); };
    request.control.gridFallback = [&line] { line.GridDidNotFit(); };
    request.control.cancel = &StopFlag();
    DeferStop stopCleanly;
    report = RunAnalysis(request);
  }
  return PrintBatchReport(report, options, table, out, err);
}

}  // namespace

int RunBatch(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  BatchOutput output(out);
  const int status = RunCommand(argc, argv, output, err);
  // What was printed must have reached standard output (not a full disk or
  // /dev/full), or a script would take a line it never got for printed.
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  if (output.error() != 0 || !flushed || std::ferror(out) != 0) {
    const int error = output.error() != 0 ? output.error() : errno != 0 ? errno : EIO;
    std::fprintf(err, "dalk-batch: cannot write to standard output: %s\n", std::strerror(error));
    return kExitFailed;
  }
  return status;
}
