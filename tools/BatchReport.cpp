#include "tools/BatchReport.h"

#include <vector>

#include "analysis/run/DirectionalFitTable.h"
#include "analysis/run/FitTable.h"
#include "tools/BatchRequest.h"
#include "tools/StopSignals.h"

namespace {

// The run's refusals that the command line mends, in its own words (the
// window asks to enter an interval, or to choose x,y in the data settings).
const char kZeroInterval[] =
    "The semivariogram interval is 0, so no lag class can be formed. Give --interval greater "
    "than 0.";
const char kNotFinite[] =
    "The points' extent is too large for the default lag parameters. Give --interval.";

const char kGivePlanar[] = "If the coordinates are x,y in metres, give --planar.";

// What to print for a run on `table` that wrote nothing.
CString FailureText(const RunReport& report, const CDataFile& table) {
  if (report.nonDegrees.Any()) return NonDegreesMessage(table, report.nonDegrees, kGivePlanar);
  switch (report.status) {
    case SemivariogramStatus::kZeroInterval:
      return kZeroInterval;
    case SemivariogramStatus::kNotFinite:
      return kNotFinite;
    default:
      return report.message;
  }
}

// The table of fits, with the five figures of their cross-validation for
// --cv, whose refusals go to `err`.
void PrintFits(const RunReport& report, const BatchOptions& options, BatchOutput& out,
               std::FILE* err) {
  if (!options.crossValidate) {
    out.Put(FitTableText(report.fits).GetString());
    return;
  }
  std::vector<CrossValidationColumn> figures(report.fits.size());
  for (size_t k = 0; k < report.fits.size() && k < report.crossValidation.size(); ++k) {
    if (report.fits[k].fit.status != FitStatus::kOk) continue;
    const CrossValidation& cv = report.crossValidation[k];
    if (cv.status == CrossValidationStatus::kOk) {
      figures[k] = cv.figures;
      continue;
    }
    const char* hint =
        cv.status == CrossValidationStatus::kTooManyPoints ? "; give --cv-neighbours" : "";
    std::fprintf(err, "no cross-validation for %s: %s%s\n", report.fits[k].name.GetString(),
                 cv.reason.c_str(), hint);
  }
  out.Put(FitTableText(report.fits, figures).GetString());
}

}  // namespace

int PrintBatchReport(const RunReport& report, const BatchOptions& options, const CDataFile& table,
                     BatchOutput& out, std::FILE* err) {
  if (report.outcome == RunOutcome::kCancelled && StopSignal() != 0) {
    std::fprintf(err, "%s\n", report.message.GetString());
    return 128 + StopSignal();
  }
  if (report.outcome != RunOutcome::kWritten) {
    std::fprintf(err, "%s\n", FailureText(report, table).GetString());
    return kExitFailed;
  }
  out.PutLine(report.message.GetString());
  if (options.fit && options.directions.directional()) {
    out.Put(DirectionalFitTableText(options.directions.Run().azimuths, report.directionalFits)
                .GetString());
  } else if (options.fit) {
    PrintFits(report, options, out, err);
  }
  if (options.anisotropy) {
    out.Put(AnisotropyTableText(report.anisotropy).GetString());
    std::fputs(AnisotropyNotes(report.anisotropy).GetString(), err);
  }
  if (options.krige) {
    for (const std::string& note : KrigingNotes(report.kriging)) {
      std::fprintf(err, "%s\n", note.c_str());
    }
  }
  // What the run found wanting goes with the warnings, not into the output.
  for (const CString* sentence : {&report.noPair, &report.leftOut, &report.gridDidNotFit}) {
    if (!sentence->IsEmpty()) std::fprintf(err, "%s\n", sentence->GetString());
  }
  return kExitWritten;
}
