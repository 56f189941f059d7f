#include "analysis/SemivariogramRun.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "analysis/LeftOutMessage.h"
#include "analysis/MemoryMessages.h"
#include "analysis/NoPairMessage.h"
#include "analysis/PropertyOverflow.h"
#include "analysis/RunPoints.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultPathProblem.h"
#include "analysis/Semivariogram.h"

namespace {

const char kNoProperty[] = "No property chosen currently!";
const char kZeroInterval[] =
    "The semivariogram interval is 0, so no lag class can be formed. Enter an interval "
    "greater than 0.";
const char kInvalidParameters[] =
    "The lag parameters must be finite numbers that are not negative.";
const char kNotFinite[] =
    "The points' extent is too large for the default lag parameters. Enter an interval.";
// The limit is INT32_MAX - 1 written out in digits, so the sentence does not follow by itself if
// the limit changes.
const char kTooManyClasses[] =
    "Too many lag classes: the maximum distance divided by the interval gives more than "
    "2147483646 classes. Enter a larger interval or a smaller maximum distance.";
const char kCancelled[] = "The run was cancelled.";
}  // namespace

// Defined outside the unnamed namespaces because the header declares it extern for other files to
// use.
const char kNoTwoPoints[] =
    "The point file has no two points with both coordinates, so no pair can be formed.";

namespace {

// Gives a status its outcome and sentence. The switch has no default, so a compiler that checks
// enum switches can point out a new status without a case.
RunResult Refusal(SemivariogramStatus status) {
  switch (status) {
    case SemivariogramStatus::kNoProperty:
      return {RunOutcome::kNoProperty, kNoProperty, {}, status};
    case SemivariogramStatus::kZeroInterval:
      return {RunOutcome::kRefused, kZeroInterval, {}, status};
    case SemivariogramStatus::kInvalidParameters:
      return {RunOutcome::kRefused, kInvalidParameters, {}, status};
    case SemivariogramStatus::kNotFinite:
      return {RunOutcome::kRefused, kNotFinite, {}, status};
    case SemivariogramStatus::kTooManyClasses:
      return {RunOutcome::kRefused, kTooManyClasses, {}, status};
    case SemivariogramStatus::kCancelled:
      return {RunOutcome::kCancelled, kCancelled, {}, status};
    case SemivariogramStatus::kPointsOutOfMemory:
    case SemivariogramStatus::kPairsOutOfMemory:
      return {RunOutcome::kRefused, OutOfMemoryMessage(status), {}, status};
    case SemivariogramStatus::kOutOfMemory:
    case SemivariogramStatus::kValuesTooLarge:  // worded with the column by the run
    case SemivariogramStatus::kOk:
      break;
  }
  // The statuses that break out of the switch end here and are all reported as kOutOfMemory, in
  // the sentence and in the result's status alike. A status with a sentence of its own must
  // therefore return inside the switch.
  const SemivariogramStatus classes = SemivariogramStatus::kOutOfMemory;
  return {RunOutcome::kRefused, OutOfMemoryMessage(classes), {}, classes};
}

// The status stays kOk, since the computation itself did not fail; callers recognise this case by
// the outcome.
RunResult CannotWrite(const std::string& reason) {
  return {RunOutcome::kCannotWrite, CannotWriteMessage(reason)};
}

// The temporary result file: removed when it goes out of scope unless it has
// been renamed into place.
class TempFile {
 public:
  TempFile(ResultFileSystem& files, const CString& resultPath, const RunControl& control)
      : files_(files) {
    files_.StopWaitingOn(control.cancel);
    file_ = files_.CreateTemp(resultPath, path_);
  }
  ~TempFile() {
    if (file_ != nullptr) files_.Close(file_);
    if (!kept_ && !path_.IsEmpty()) files_.Remove(path_);
    files_.StopWaitingOn(nullptr);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::FILE* file() const { return file_; }
  // Closes the file; false when a buffered write or the close failed.
  bool Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    return files_.Close(file);
  }
  // Renames the closed file over `resultPath`.
  bool MoveTo(const CString& resultPath) {
    kept_ = files_.Rename(path_, resultPath);
    return kept_;
  }

 private:
  ResultFileSystem& files_;
  std::FILE* file_ = nullptr;
  CString path_;
  bool kept_ = false;
};

}  // namespace

RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, const RunControl& control,
                           std::string* resultText) {
  return RunSemivariogram(data, lags, resultPath, DefaultResultFileSystem(), control, resultText);
}

RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, ResultFileSystem& files,
                           const RunControl& control, std::string* resultText) {
  // Every refusal comes before the result file is touched, and a result that
  // cannot be put in place is told before the long computation. The points
  // are told of after the choice of properties and before the lag
  // parameters: no parameter can mend them.
  if (ChosenColumns(data).empty()) return Refusal(SemivariogramStatus::kNoProperty);
  // The one pass over the point table; everything after reads `points`.
  RunPoints points;
  try {
    points = ReadRunPoints(data);
  } catch (const std::bad_alloc&) {
    return Refusal(SemivariogramStatus::kPointsOutOfMemory);
  }
  if (points.count() < 2) return {RunOutcome::kRefused, kNoTwoPoints};
  if (points.nonDegrees.Any()) {
    RunResult refused{RunOutcome::kRefused,
                      NonDegreesMessage(data, points.nonDegrees, kChooseXyInDataSettings)};
    refused.nonDegrees = points.nonDegrees;
    return refused;
  }
  LagRule rule;
  SemivariogramStatus status = CheckLagRule(data, lags, &rule);
  if (status != SemivariogramStatus::kOk) return Refusal(status);
  status = CheckValues(points);
  if (status != SemivariogramStatus::kOk) {
    return {RunOutcome::kRefused, PropertyOverflowMessage(data, points.overflow), {}, status};
  }
  if (!files.CanReplace(resultPath) || !files.CanCreateBeside(resultPath)) {
    return CannotWrite(ResultPathProblem(resultPath));
  }

  Semivariogram result;
  bool gridDidNotFit = false;
  RunControl pairControl = control;
  pairControl.gridFallback = [&control, &gridDidNotFit] {
    gridDidNotFit = true;
    if (control.gridFallback) control.gridFallback();
  };
  status = ComputeCheckedSemivariogram(std::move(points), rule, result, pairControl);
  if (status != SemivariogramStatus::kOk) return Refusal(status);
  if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);

  // The temporary file exists from here until it is renamed or removed.
  // A cancel that ends a wait for a FIFO's reader or a full pipe is a
  // cancel, not a write error.
  TempFile temp(files, resultPath, control);
  if (temp.file() == nullptr) {
    const int error = errno;
    if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
    const std::string problem = ResultPathProblem(resultPath);
    return CannotWrite(problem.empty() ? WriteProblem(error) : problem);
  }
  bool ok = WriteResultFile(temp.file(), result);
  int error = errno;
  if (!temp.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
    return CannotWrite(WriteProblem(error));
  }
  // The last moment a cancel keeps the previous result.
  if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
  if (!temp.MoveTo(resultPath)) return CannotWrite(RenameProblem(errno));
  if (resultText != nullptr) *resultText = ResultFileText(result);
  RunResult written{RunOutcome::kWritten, "Output:" + resultPath, LeftOutMessage(result.leftOut()),
                    SemivariogramStatus::kOk, NoPairMessage(result, lags)};
  if (gridDidNotFit) written.gridDidNotFit = kGridDidNotFit;
  return written;
}
