/*
 * Prepares and writes the semivariogram map of a batch run and turns the outcome into an exit
 * status: CheckBatchMap looks for obstacles beforehand, WriteBatchMap does the work, and both
 * derive the file's path with MapPath.
 */
#include "tools/BatchMap.h"

#include <filesystem>
#include <system_error>

#include "analysis/map/MapFile.h"
#include "analysis/run/SemivariogramMapRun.h"
#include "analysis/result/ResultFileSystem.h"
#include "tools/ProgressLine.h"
#include "tools/StopSignals.h"

int CheckBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                  const std::string& pointFile, std::FILE* err) {
  const CString mapPath = MapPath(resultPath);
  std::error_code error;
  // Equal strings are caught even when neither file exists. equivalent() finds one file under two
  // names and, being given `error`, returns false instead of throwing when it cannot compare them.
  if (mapPath.str() == pointFile || std::filesystem::equivalent(mapPath.str(), pointFile, error)) {
    std::fprintf(err, "dalk-batch: the map file would overwrite the point file %s\n",
                 pointFile.c_str());
    return 2;
  }
  const CString refusal = MapRefusal(table, lags, mapPath, DefaultResultFileSystem());
  if (refusal.IsEmpty()) return 0;
  std::fprintf(err, "%s\n", refusal.GetString());
  return 1;
}

int WriteBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                  bool progress, std::FILE* out, std::FILE* err) {
  MapRunResult result{RunOutcome::kCancelled, ""};
  {
    ProgressLine line(err, progress);
    RunControl control;
    control.progress = [&line](const RunProgress& report) { line.Report(report); };
    control.cancel = &StopFlag();
    DeferStop stopCleanly;
    result = RunSemivariogramMap(table, lags, MapPath(resultPath), control);
  }
  if (result.outcome == RunOutcome::kWritten) {
    std::fprintf(out, "%s\n", result.message.GetString());
    return 0;
  }
  std::fprintf(err, "%s\n", result.message.GetString());
  // A run cancelled without a recorded signal falls through to 1.
  if (result.outcome == RunOutcome::kCancelled && StopSignal() != 0) return 128 + StopSignal();
  return 1;
}
