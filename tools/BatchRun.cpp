#include "tools/BatchRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/run/SemivariogramRun.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/run/DirectionalFitTable.h"
#include "analysis/run/FitTable.h"
#include "analysis/anisotropy/AnisotropyRun.h"
#include "analysis/map/MapLayout.h"
#include "analysis/result/InPlaceOutput.h"
#include "analysis/result/ResultPath.h"
#include "analysis/result/ResultTable.h"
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

// Standard output, keeping the reason of the first write that failed: a
// write that fails inside a long text leaves nothing for fflush to report.
class BatchOutput {
 public:
  explicit BatchOutput(std::FILE* file) : file_(file) {}
  void Put(const char* text) {
    if (std::fputs(text, file_) == EOF && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  void PutLine(const char* text) {
    Put(text);
    Put("\n");
  }
  std::FILE* file() const { return file_; }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};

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
// Returns the fits.
std::vector<PropertyFit> PrintFits(BatchOutput& out, std::FILE* err, const CDataFile& points,
                                   const std::string& resultText, const BatchOptions& options) {
  ResultTable result;
  std::vector<PropertyFit> fits;
  if (result.Parse(resultText)) fits = FitResultTable(result, *options.fit);
  if (!options.crossValidate) {
    out.Put(FitTableText(fits).GetString());
    return fits;
  }
  const std::vector<CrossValidationColumn> figures =
      CrossValidateFits(points, fits, options.cvNeighbours, err);
  out.Put(FitTableText(fits, figures).GetString());
  return fits;
}

// The table of anisotropy estimates, from the omnidirectional fits just
// printed (null: fitted again, for a directional run) and the map of the
// run's points. Returns the exit status.
int PrintAnisotropy(BatchOutput& out, std::FILE* err, const CDataFile& table,
                    const LagParameters& lags, const std::vector<PropertyFit>* fits,
                    const BatchOptions& options) {
  RunPoints points;
  LagRule rule;
  if (const std::optional<RunResult> refusal = CheckRun(table, lags, 1, points, rule)) {
    std::fprintf(err, "%s\n", refusal->Text().GetString());
    return kExitFailed;
  }
  RunAnisotropy anisotropy;
  AnisotropyRunStatus status;
  {
    ProgressLine line(err, !options.quiet && isatty(fileno(err)));
    RunControl control;
    control.progress = [&line](const RunProgress& progress) { line.Report(progress); };
    control.cancel = &StopFlag();
    DeferStop stopCleanly;
    status = EstimateRunAnisotropy(points, rule, *options.fit, fits, anisotropy, control);
  }
  switch (status) {
    case AnisotropyRunStatus::kOk:
      break;
    case AnisotropyRunStatus::kCancelled:
      std::fprintf(err, "The run was cancelled.\n");
      return StopSignal() != 0 ? 128 + StopSignal() : kExitFailed;
    case AnisotropyRunStatus::kMapTooLarge:
      std::fprintf(err, "%s\n",
                   MapTooLargeMessage(MapCellsPerAxis(rule.interval, rule.maxDistance)).c_str());
      return kExitFailed;
    case AnisotropyRunStatus::kOutOfMemory:
      std::fprintf(err, "Not enough memory for the semivariogram map.\n");
      return kExitFailed;
  }
  out.Put(AnisotropyTableText(anisotropy.estimates).GetString());
  const CString notes = AnisotropyNotes(anisotropy.estimates);
  if (!notes.IsEmpty()) std::fputs(notes.GetString(), err);
  return kExitWritten;
}

// The table of fits of every direction's result, kept in memory.
void PrintDirectionalFits(BatchOutput& out, const std::vector<std::string>& resultTexts,
                          const BatchOptions& options) {
  std::vector<std::vector<PropertyFit>> fits;
  for (const std::string& text : resultTexts) {
    ResultTable result;
    fits.push_back(result.Parse(text) ? FitResultTable(result, *options.fit)
                                      : std::vector<PropertyFit>());
  }
  out.Put(DirectionalFitTableText(options.directions.Run().azimuths, fits).GetString());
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

int RunCommand(int argc, const char* const* argv, BatchOutput& out, std::FILE* err) {
  BatchOptions options;
  std::string error;
  if (!ParseBatchOptions(argc, argv, options, error)) return UsageError(err, error);
  if (options.help) {
    out.Put(kBatchUsage);
    return kExitWritten;
  }
  if (options.version) {
    out.PutLine(kVersionLine);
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
  const bool directional = options.directions.directional();
  if (directional && (options.output == "-" || OpenDescriptorNamed(resultPath.GetString()) >= 0)) {
    return UsageError(err,
                      "--azimuth writes one result file per direction, so --output must "
                      "name a file, not a stream");
  }
  std::vector<CString> resultPaths;
  if (directional) {
    for (const std::string& path :
         DirectionResultPaths(resultPath.str(), options.directions.Run().azimuths)) {
      resultPaths.emplace_back(path);
    }
  } else {
    resultPaths.push_back(resultPath);
  }
  for (const CString& path : resultPaths) {
    if (SameFile(path.str(), pointFile)) {
      return UsageError(err, "the result file would overwrite the point file " + options.pointFile);
    }
  }

  const LagParameters p = BatchLagParameters(options, table.GetHalfDiagonal());
  if (options.map) {
    const int mapStatus = CheckBatchMap(table, p, resultPath, pointFile, err);
    if (mapStatus != kExitWritten) return mapStatus;
  }
  RunResult result{RunOutcome::kCancelled, ""};
  std::vector<std::string> resultTexts;
  {
    ProgressLine line(err, !options.quiet && isatty(fileno(err)));
    RunControl control;
    control.progress = [&line](const RunProgress& progress) { line.Report(progress); };
    control.gridFallback = [&line] { line.GridDidNotFit(); };
    control.cancel = &StopFlag();
    DeferStop stopCleanly;
    std::vector<std::string>* texts = options.fit ? &resultTexts : nullptr;
    if (directional) {
      result = RunDirectionalSemivariograms(table, p, options.directions.Run(), resultPaths,
                                            control, texts);
    } else {
      std::string text;
      result = RunSemivariogram(table, p, resultPath, control, options.fit ? &text : nullptr);
      if (options.fit) resultTexts.push_back(std::move(text));
    }
  }
  if (result.outcome == RunOutcome::kCancelled && StopSignal() != 0) {
    std::fprintf(err, "%s\n", result.message.GetString());
    return 128 + StopSignal();
  }
  if (result.outcome == RunOutcome::kWritten) {
    out.PutLine(result.message.GetString());
    const int mapStatus =
        options.map ? WriteBatchMap(table, p, resultPath, !options.quiet && isatty(fileno(err)),
                                    out.file(), err)
                    : kExitWritten;
    if (StopSignal() != 0) return mapStatus;
    int status = mapStatus;
    if (options.fit && directional) {
      PrintDirectionalFits(out, resultTexts, options);
      if (options.anisotropy)
        status = std::max(status, PrintAnisotropy(out, err, table, p, nullptr, options));
    } else if (options.fit) {
      const std::vector<PropertyFit> fits =
          PrintFits(out, err, table, resultTexts.front(), options);
      if (options.anisotropy)
        status = std::max(status, PrintAnisotropy(out, err, table, p, &fits, options));
    }
    // What the run found wanting goes with the warnings, not into the output.
    if (!result.noPair.IsEmpty()) std::fprintf(err, "%s\n", result.noPair.GetString());
    if (!result.leftOut.IsEmpty()) std::fprintf(err, "%s\n", result.leftOut.GetString());
    if (!result.gridDidNotFit.IsEmpty()) {
      std::fprintf(err, "%s\n", result.gridDidNotFit.GetString());
    }
    return status;
  }
  std::fprintf(err, "%s\n", FailureText(result, table).GetString());
  return kExitFailed;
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
