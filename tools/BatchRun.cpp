#include "tools/BatchRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "analysis/fit/FitTable.h"
#include "analysis/result/InPlaceOutput.h"
#include "analysis/result/ResultPath.h"
#include "analysis/result/ResultTable.h"
#include "analysis/SemivariogramRun.h"
#include "core/DataFile.h"
#include "core/LoadErrorMessage.h"
#include "platform/base/Version.h"
#include "tools/BatchCrossValidation.h"
#include "tools/BatchMap.h"
#include "tools/ProgressLine.h"
#include "tools/StopSignals.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The run's refusals that the command line mends, in its own words (the
// window asks to enter an interval, or to choose x,y in the data settings).
const char kZeroInterval[] =
    "The semivariogram interval is 0, so no lag class can be formed. Give --interval greater "
    "than 0.";
const char kNotFinite[] =
    "The points' extent is too large for the default lag parameters. Give --interval.";

const char kGivePlanar[] = "If the coordinates are x,y in metres, give --planar.";

// What to print for a run on `table` that wrote nothing.
CString FailureText(const RunResult& result, const CDataFile& table) {
  if (result.nonDegrees.Any()) return NonDegreesMessage(table, result.nonDegrees, kGivePlanar);
  switch (result.status) {
    case SemivariogramStatus::kZeroInterval:
      return kZeroInterval;
    case SemivariogramStatus::kNotFinite:
      return kNotFinite;
    default:
      return result.message;
  }
}

int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "dalk-batch: %s\n", message.c_str());
  return kExitUsage;
}

// Empty when `column` is one of the table's; otherwise the complaint.
std::string CheckColumn(const char* option, int column, const CDataFile& table) {
  if (column < table.GetCols()) return "";
  return std::string(option) + ": column " + std::to_string(column) +
         " is outside the table, whose columns are 0 to " + std::to_string(table.GetCols() - 1);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) || a == b;
}

// True when `path` names a pipe, a FIFO or a device, which has no folder to
// put a result beside (a folder is left to the loader's refusal).
bool PipeOrDevice(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// "-" stands for standard input as the point file and for standard output
// as the result, as in other command-line tools.
std::string StreamPath(const std::string& path, const char* stream) {
  return path == "-" ? stream : path;
}

// Prints the table of fits of every chosen property, fitted from the result
// just written (its text kept in memory) as the plot window reads it, with
// their cross-validation for --cv (its refusals on `err`).
void PrintFits(std::FILE* out, std::FILE* err, const CDataFile& points,
               const std::string& resultText, const BatchOptions& options) {
  ResultTable result;
  std::vector<PropertyFit> fits;
  if (result.Parse(resultText)) fits = FitResultTable(result, *options.fit);
  if (!options.crossValidate) {
    std::fputs(FitTableText(fits).GetString(), out);
    return;
  }
  const std::vector<CrossValidationColumn> figures =
      CrossValidateFits(points, fits, options.cvNeighbours, err);
  std::fputs(FitTableText(fits, figures).GetString(), out);
}

}  // namespace

LagParameters BatchLagParameters(const BatchOptions& options, double halfDiagonal) {
  LagParameters p = DefaultLagParameters(halfDiagonal);
  if (options.interval) {
    p.interval = *options.interval;
    ApplyIntervalRule(p);
  }
  if (options.bandWidth) p.bandWidth = *options.bandWidth;
  if (options.maxDistance) {
    p.maxDistance = *options.maxDistance;
    ApplyMaxDistanceRule(p);
  }
  if (options.steps) {
    p.steps = *options.steps;
    ApplyStepsRule(p);
  }
  return p;
}

namespace {

int RunCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(argc, argv, options, error)) return UsageError(err, error);
  if (options.help) {
    std::fputs(kBatchUsage, out);
    return kExitWritten;
  }
  if (options.version) {
    std::fprintf(out, "%s\n", kVersionLine);
    return kExitWritten;
  }

  const std::string pointFile = StreamPath(options.pointFile, "/dev/stdin");
  if (options.output.empty() && PipeOrDevice(pointFile)) {
    return UsageError(err, "the point file " + options.pointFile +
                               " is not a regular file, so no result file can go beside it; "
                               "give --output");
  }
  CDataFile table;
  if (table.Load(pointFile.c_str()) < 0) {
    std::fprintf(err, "%s\n", LoadFailureMessage(table.GetLoadError()).GetString());
    return kExitFailed;
  }
  error = CheckColumn("--x", options.xCol, table);
  if (error.empty()) error = CheckColumn("--y", options.yCol, table);
  for (int column : options.properties) {
    if (error.empty()) error = CheckColumn("--props", column, table);
  }
  if (!error.empty()) return UsageError(err, error);

  table.SetCoordType(options.coordType);
  table.SetCoordCols(static_cast<int16_t>(options.xCol), static_cast<int16_t>(options.yCol));
  for (int column = 0; column < table.GetCols(); ++column) {
    const bool coordinate = column == options.xCol || column == options.yCol;
    table.SetSelect(column, options.properties.empty() && !coordinate ? CDataFile::kChosen
                                                                      : CDataFile::kNotChosen);
  }
  for (int column : options.properties) table.SetSelect(column, CDataFile::kChosen);

  const CString resultPath = options.output.empty()
                                 ? MakeResultPath(pointFile.c_str())
                                 : CString(StreamPath(options.output, "/dev/stdout"));
  if (SameFile(resultPath.str(), pointFile)) {
    return UsageError(err, "the result file would overwrite the point file " + options.pointFile);
  }

  const LagParameters p = BatchLagParameters(options, table.GetHalfDiagonal());
  if (options.map) {
    const int mapStatus = CheckBatchMap(table, p, resultPath, pointFile, err);
    if (mapStatus != kExitWritten) return mapStatus;
  }
  RunResult result{RunOutcome::kCancelled, ""};
  std::string resultText;
  {
    ProgressLine line(err, !options.quiet && isatty(fileno(err)));
    RunControl control;
    control.progress = [&line](const RunProgress& progress) { line.Report(progress); };
    control.cancel = &StopFlag();
    DeferStop stopCleanly;
    result = RunSemivariogram(table, p, resultPath, control, options.fit ? &resultText : nullptr);
  }
  if (result.outcome == RunOutcome::kCancelled && StopSignal() != 0) {
    std::fprintf(err, "%s\n", result.message.GetString());
    return 128 + StopSignal();
  }
  if (result.outcome == RunOutcome::kWritten) {
    std::fprintf(out, "%s\n", result.message.GetString());
    const int mapStatus =
        options.map ? WriteBatchMap(table, p, resultPath, !options.quiet && isatty(fileno(err)),
                                    out, err)
                    : kExitWritten;
    if (StopSignal() != 0) return mapStatus;
    if (options.fit) PrintFits(out, err, table, resultText, options);
    // What the run found wanting goes with the warnings, not into the output.
    if (!result.noPair.IsEmpty()) std::fprintf(err, "%s\n", result.noPair.GetString());
    if (!result.leftOut.IsEmpty()) std::fprintf(err, "%s\n", result.leftOut.GetString());
    return mapStatus;
  }
  std::fprintf(err, "%s\n", FailureText(result, table).GetString());
  return kExitFailed;
}

}  // namespace

int RunBatch(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const int status = RunCommand(argc, argv, out, err);
  // What was printed must have reached standard output (not a full disk or
  // /dev/full), or a script would take a line it never got for printed.
  errno = 0;
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    std::fprintf(err, "dalk-batch: cannot write to standard output: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return kExitFailed;
  }
  return status;
}
