#include "tools/BatchMap.h"

#include "analysis/map/MapFile.h"
#include "analysis/map/SemivariogramMapRun.h"
#include "analysis/result/ResultFileSystem.h"
#include "tools/ProgressLine.h"
#include "tools/StopSignals.h"

bool CheckBatchMap(const CDataFile& table, const LagParameters& lags, const CString& resultPath,
                   std::FILE* err) {
  const CString refusal = MapRefusal(table, lags, MapPath(resultPath), DefaultResultFileSystem());
  if (refusal.IsEmpty()) return true;
  std::fprintf(err, "%s\n", refusal.GetString());
  return false;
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
  if (result.outcome == RunOutcome::kCancelled && StopSignal() != 0) return 128 + StopSignal();
  return 1;
}
