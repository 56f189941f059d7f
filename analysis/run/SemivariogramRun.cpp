/*
 * Runs a semivariogram from a point table to its result files, with or without directions. The
 * public functions all lead to RunAndWrite, which goes through fixed steps: CheckRun reads and
 * checks the points, the paths are tested, the pairs are computed, every result is written to a
 * temporary file, and only then are these moved into place. A status that stops the run on the way
 * is turned into an outcome and a message by Refusal. The cancel flag is looked at between the
 * steps, up to the first move.
 */
#include "analysis/run/SemivariogramRun.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/directions/DirectionalSemivariogram.h"
#include "analysis/run/LeftOutMessage.h"
#include "analysis/run/MemoryMessages.h"
#include "analysis/run/NoPairMessage.h"
#include "analysis/input/PropertyOverflow.h"
#include "analysis/input/RunPoints.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultPathProblem.h"
#include "analysis/result/TempFile.h"

namespace {

const char kNoProperty[] = "No property chosen currently!";
const char kZeroInterval[] =
    "The semivariogram interval is 0, so no lag class can be formed. Enter an interval "
    "greater than 0.";
const char kInvalidParameters[] =
    "The lag parameters must be finite numbers that are not negative.";
const char kNotFinite[] =
    "The points' extent is too large for the default lag parameters. Enter an interval.";
const char kTooManyClasses[] =
    "Too many lag classes: the maximum distance divided by the interval gives more than "
    "2147483646 classes. Enter a larger interval or a smaller maximum distance.";
// The limit is on the product: 4 directions with a maximum distance of 1500 and an interval of 250
// give 4 x (6 + 1) = 28 classes.
const char kTooManyDirectionClasses[] =
    "Too many lag classes: the directions times the lag classes of each (the maximum distance "
    "divided by the interval, plus 1) give more than 2147483646 classes. Enter a larger "
    "interval, a smaller maximum distance or fewer directions.";
const char kCancelled[] = "The run was cancelled.";
}  // namespace

const char kNoTwoPoints[] =
    "The point file has no two points with both coordinates, so no pair can be formed.";

namespace {

// Call it only with a status that stops the run: whatever the switch does not answer, kOk
// included, comes out as a lack of memory for the classes.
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
    case SemivariogramStatus::kTooManyDirectionClasses:
      return {RunOutcome::kRefused, kTooManyDirectionClasses, {}, status};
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
  // The result carries this status instead of the one passed in, so that the status and the
  // message agree.
  const SemivariogramStatus classes = SemivariogramStatus::kOutOfMemory;
  return {RunOutcome::kRefused, OutOfMemoryMessage(classes), {}, classes};
}

RunResult CannotWrite(const std::string& reason) {
  return {RunOutcome::kCannotWrite, CannotWriteMessage(reason)};
}

}  // namespace

// An empty return means that the run may go on, and only then are both `points` and `rule` ready
// for use. After a refusal `points` may already be filled while `rule` is not.
std::optional<RunResult> CheckRun(const CDataFile& data, const LagParameters& lags,
                                  int32_t directions, RunPoints& points, LagRule& rule) {
  // The points are told of after the choice of properties and before the
  // lag parameters: no parameter can mend them.
  if (ChosenColumns(data).empty()) return Refusal(SemivariogramStatus::kNoProperty);
  // The one pass over the point table; everything after reads `points`.
  try {
    // Only the reading is inside the try block, so the message can say that it was the points that
    // did not fit.
    points = ReadRunPoints(data);
  } catch (const std::bad_alloc&) {
    return Refusal(SemivariogramStatus::kPointsOutOfMemory);
  }
  // One point forms no pair, so two are the least a run can work with.
  if (points.count() < 2) return RunResult{RunOutcome::kRefused, kNoTwoPoints};
  if (points.nonDegrees.Any()) {
    RunResult refused{RunOutcome::kRefused,
                      NonDegreesMessage(data, points.nonDegrees, kChooseXyInDataSettings)};
    // The cell itself goes along with the sentence, for a caller that words this refusal its own
    // way.
    refused.nonDegrees = points.nonDegrees;
    return refused;
  }
  // The number of directions is passed in because it multiplies the lag classes that the limit
  // applies to.
  SemivariogramStatus status = CheckLagRule(data, lags, &rule, directions);
  if (status != SemivariogramStatus::kOk) return Refusal(status);
  status = CheckValues(points);
  if (status != SemivariogramStatus::kOk) {
    // This refusal is worded here and not in Refusal, because naming the column takes the table
    // and the overflow recorded in `points`.
    return RunResult{
        RunOutcome::kRefused, PropertyOverflowMessage(data, points.overflow), {}, status};
  }
  return std::nullopt;
}

namespace {

// The run with or without directions: one semivariogram per result path
// (one path without directions, one per direction with them).
RunResult RunAndWrite(const CDataFile& data, const LagParameters& lags,
                      const RunDirections* directions, const std::vector<CString>& resultPaths,
                      ResultFileSystem& files, const RunControl& control,
                      std::vector<std::string>* resultTexts) {
  // Every refusal comes before a result file is touched, and a result that
  // cannot be put in place is told before the long computation.
  if (directions != nullptr) {
    const std::string problem = DirectionsProblem(*directions);
    // A problem with the directions is held back while no column is chosen; CheckRun then answers
    // with the missing property, which is told first.
    if (!problem.empty() && !ChosenColumns(data).empty()) {
      return {RunOutcome::kRefused, problem};
    }
  }
  // A run without directions counts as one, which leaves its number of lag classes as it is.
  const int32_t directionCount =
      directions != nullptr ? static_cast<int32_t>(directions->azimuths.size()) : 1;
  RunPoints points;
  LagRule rule;
  std::optional<RunResult> refusal = CheckRun(data, lags, directionCount, points, rule);
  if (refusal) return *refusal;
  SemivariogramStatus status = SemivariogramStatus::kOk;
  for (const CString& resultPath : resultPaths) {
    // Both are needed: the path must be open to replacement, and its folder must take the
    // temporary file that is written beside it.
    if (!files.CanReplace(resultPath) || !files.CanCreateBeside(resultPath)) {
      return CannotWrite(ResultPathProblem(resultPath));
    }
  }

  std::vector<Semivariogram> results;
  bool gridDidNotFit = false;
  // The control is copied so that the run can note the fallback for its own report and still pass
  // it on to the caller's callback, if there is one. The callback refers to local variables, so it
  // must not be called after this function returns.
  RunControl pairControl = control;
  pairControl.gridFallback = [&control, &gridDidNotFit] {
    gridDidNotFit = true;
    if (control.gridFallback) control.gridFallback();
  };
  if (directions != nullptr) {
    // The points are moved into the computation, here and in the other branch, so nothing below
    // may read `points` again.
    status = ComputeDirectionalSemivariograms(std::move(points), rule, *directions, results,
                                              pairControl);
  } else {
    // The single result gets its place first, so that `results` lines up with the one path.
    results.emplace_back();
    status = ComputeCheckedSemivariogram(std::move(points), rule, results.front(), pairControl);
  }
  if (status != SemivariogramStatus::kOk) return Refusal(status);
  // A cancel may be set after the computation has looked for the last time, so a status of kOk
  // does not rule one out.
  if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);

  // Every temporary file is written and closed before the first is put in
  // place, so that a failure leaves every previous result as it was. A
  // cancel that ends a wait for a FIFO's reader or a full pipe is a cancel,
  // not a write error.
  std::vector<std::unique_ptr<TempFile>> temps;
  // Results and paths are matched by index, so the caller must give a path for each result, in the
  // order of the results.
  for (size_t r = 0; r < results.size(); ++r) {
    const CString& resultPath = resultPaths[r];
    temps.push_back(std::make_unique<TempFile>(files, resultPath, control.cancel));
    TempFile& temp = *temps.back();
    if (temp.file() == nullptr) {
      // errno is saved at once, because the calls that follow may overwrite it.
      const int error = errno;
      if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
      // A reason found in the path itself says more than the system error, which is used only when
      // the path shows nothing wrong.
      const std::string problem = ResultPathProblem(resultPath);
      return CannotWrite(problem.empty() ? WriteProblem(error) : problem);
    }
    bool ok = WriteResultFile(temp.file(), results[r]);
    int error = errno;
    // Closing flushes what is still buffered, so a full disk may show only now. Close stands first
    // in the condition so that it runs even after a failed write, whose own error is then kept as
    // the first cause.
    if (!temp.Close() && ok) {
      ok = false;
      error = errno;
    }
    if (!ok) {
      if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
      return CannotWrite(WriteProblem(error));
    }
  }
  // The last moment a cancel keeps the previous results.
  if (control.Cancelled()) return Refusal(SemivariogramStatus::kCancelled);
  CString message;
  for (size_t r = 0; r < results.size(); ++r) {
    if (!temps[r]->MoveTo(resultPaths[r])) return CannotWrite(RenameProblem(errno));
    // The line break goes between the entries and not after the last: two files give "Output:a", a
    // break, "Output:b".
    if (r > 0) message += "\n";
    message += "Output:" + resultPaths[r];
  }
  // The texts are made only once every file is in place, so a run that fails or is cancelled
  // leaves the caller's list untouched.
  if (resultTexts != nullptr) {
    resultTexts->clear();
    for (const Semivariogram& result : results) resultTexts->push_back(ResultFileText(result));
  }
  // No pair is worth a word only when no direction has one.
  const CString noPair = NoPairMessage(results, lags);
  // The first result can speak for all of them about the cells left out, since every direction was
  // computed from the same points.
  RunResult written{RunOutcome::kWritten, message, LeftOutMessage(results.front().leftOut()),
                    SemivariogramStatus::kOk, noPair};
  // The fallback does not change the outcome; it only adds a sentence to a run that was written.
  if (gridDidNotFit) written.gridDidNotFit = kGridDidNotFit;
  return written;
}

}  // namespace

RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, const RunControl& control,
                           std::string* resultText) {
  return RunSemivariogram(data, lags, resultPath, DefaultResultFileSystem(), control, resultText);
}

RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, ResultFileSystem& files,
                           const RunControl& control, std::string* resultText) {
  std::vector<std::string> texts;
  // Without a caller's string a null list is passed, which spares the run from building the text.
  RunResult result = RunAndWrite(data, lags, nullptr, {resultPath}, files, control,
                                 resultText != nullptr ? &texts : nullptr);
  // The list has an entry only after a written run; on an empty list front() would be undefined.
  // On any other outcome the caller's string stays as it was.
  if (resultText != nullptr && result.outcome == RunOutcome::kWritten) *resultText = texts.front();
  return result;
}

RunResult RunDirectionalSemivariograms(const CDataFile& data, const LagParameters& lags,
                                       const RunDirections& directions,
                                       const std::vector<CString>& resultPaths,
                                       const RunControl& control,
                                       std::vector<std::string>* resultTexts) {
  return RunDirectionalSemivariograms(data, lags, directions, resultPaths,
                                      DefaultResultFileSystem(), control, resultTexts);
}

RunResult RunDirectionalSemivariograms(const CDataFile& data, const LagParameters& lags,
                                       const RunDirections& directions,
                                       const std::vector<CString>& resultPaths,
                                       ResultFileSystem& files, const RunControl& control,
                                       std::vector<std::string>* resultTexts) {
  // The non-null directions are what select the directional computation in RunAndWrite.
  return RunAndWrite(data, lags, &directions, resultPaths, files, control, resultTexts);
}
