/*
 * Decides whether a run can go, and turns a status that stops it into a report with the user's
 * words. CheckRun goes through the checks in a fixed order and returns at the first that fails, so
 * one run gives one refusal even when several things are wrong. It fills `points` before the
 * checks that read them. RefusalOf holds the words that depend on the status alone, while messages
 * that name something in the data are put together in CheckRun.
 */
#include "analysis/run/RunChecks.h"

#include <new>

#include "analysis/input/PropertyOverflow.h"
#include "analysis/run/MemoryMessages.h"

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
const char kTooManyDirectionClasses[] =
    "Too many lag classes: the directions times the lag classes of each (the maximum distance "
    "divided by the interval, plus 1) give more than 2147483646 classes. Enter a larger "
    "interval, a smaller maximum distance or fewer directions.";
const char kCancelled[] = "The run was cancelled.";

RunReport Report(RunOutcome outcome, const char* message, SemivariogramStatus status) {
  RunReport report;
  report.outcome = outcome;
  report.message = message;
  report.status = status;
  return report;
}

}  // namespace

// Outside the unnamed namespace, and external only because the header declares it extern first: a
// const at namespace scope is otherwise private to its file.
const char kNoTwoPoints[] =
    "The point file has no two points with both coordinates, so no pair can be formed.";

// The switch has no default, so a compiler that warns of unhandled enumerators can point at a
// status added later. The statuses that break out are reported as kOutOfMemory, whatever was
// passed in. That is why CheckRun builds the kValuesTooLarge report itself instead of calling
// here.
RunReport RefusalOf(SemivariogramStatus status) {
  switch (status) {
    case SemivariogramStatus::kNoProperty:
      return Report(RunOutcome::kNoProperty, kNoProperty, status);
    case SemivariogramStatus::kZeroInterval:
      return Report(RunOutcome::kRefused, kZeroInterval, status);
    case SemivariogramStatus::kInvalidParameters:
      return Report(RunOutcome::kRefused, kInvalidParameters, status);
    case SemivariogramStatus::kNotFinite:
      return Report(RunOutcome::kRefused, kNotFinite, status);
    case SemivariogramStatus::kTooManyClasses:
      return Report(RunOutcome::kRefused, kTooManyClasses, status);
    case SemivariogramStatus::kTooManyDirectionClasses:
      return Report(RunOutcome::kRefused, kTooManyDirectionClasses, status);
    case SemivariogramStatus::kCancelled:
      return Report(RunOutcome::kCancelled, kCancelled, status);
    case SemivariogramStatus::kPointsOutOfMemory:
    case SemivariogramStatus::kPairsOutOfMemory:
      return Report(RunOutcome::kRefused, OutOfMemoryMessage(status), status);
    case SemivariogramStatus::kOutOfMemory:
    case SemivariogramStatus::kValuesTooLarge:  // worded with the column by the run
    case SemivariogramStatus::kOk:
      break;
  }
  const SemivariogramStatus classes = SemivariogramStatus::kOutOfMemory;
  return Report(RunOutcome::kRefused, OutOfMemoryMessage(classes), classes);
}

// A refusal after the read leaves `points` filled, so the returned report and not the state of
// `points` tells whether the run may go on.
std::optional<RunReport> CheckRun(const CDataFile& data, const LagParameters& lags,
                                  int32_t directions, RunPoints& points, LagRule& rule) {
  // The points are told of after the choice of properties and before the
  // lag parameters: no parameter can mend them.
  if (ChosenColumns(data).empty()) return RefusalOf(SemivariogramStatus::kNoProperty);
  // The one pass over the point table; everything after reads `points`.
  try {
    // Only a failed allocation becomes a refusal here; another exception passes on to the caller.
    points = ReadRunPoints(data);
  } catch (const std::bad_alloc&) {
    return RefusalOf(SemivariogramStatus::kPointsOutOfMemory);
  }
  // Counts the points read, not the table's rows: five rows of which one has both coordinates give
  // 1 and are refused. The report's status is kOk, as no semivariogram status stands for this
  // case, so callers must go by the outcome.
  if (points.count() < 2) {
    return Report(RunOutcome::kRefused, kNoTwoPoints, SemivariogramStatus::kOk);
  }
  if (points.nonDegrees.Any()) {
    RunReport refused =
        Report(RunOutcome::kRefused, "", SemivariogramStatus::kOk);
    // The message needs the table as well as the points, so it replaces the empty one given to
    // Report. The details go along in `nonDegrees` for callers that want more than the text.
    refused.message = NonDegreesMessage(data, points.nonDegrees, kChooseXyInDataSettings);
    refused.nonDegrees = points.nonDegrees;
    return refused;
  }
  // The lag rule comes before the values: with an interval of 0 and values that are too large, the
  // interval is what the user is told of.
  SemivariogramStatus status =
      CheckLagRule(points.properties(), points.missingValues, lags, &rule, directions);
  if (status != SemivariogramStatus::kOk) return RefusalOf(status);
  status = CheckValues(points);
  if (status != SemivariogramStatus::kOk) {
    RunReport refused = Report(RunOutcome::kRefused, "", status);
    refused.message = PropertyOverflowMessage(data, points.overflow);
    return refused;
  }
  return std::nullopt;
}
