/*
 * Makes a semivariogram map in one blocking call: it checks the lag rule, the map's size and the
 * path, reads the points, computes the map and replaces the file last. The checks that need no
 * points come first, and MapRefusal makes the same ones in the same order, so a caller can learn
 * of them ahead of the run. A refusal, a failure or a cancel comes back as an outcome with its
 * message.
 */
#include "analysis/run/SemivariogramMapRun.h"

#include <new>
#include <optional>
#include <string>

#include "analysis/input/RunPoints.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/map/MapFile.h"
#include "analysis/result/FileReplacement.h"
#include "analysis/result/ResultPathProblem.h"

// The header's extern declarations give this array and the next external linkage; a const array is
// otherwise local to its source file.
const char kMapOutOfMemory[] =
    "Not enough memory for the semivariogram map. Enlarge the interval or reduce the maximum "
    "distance.";
const char kMapOfRefusedRun[] = "There is no semivariogram map of a run that is refused.";

namespace {

const char kCancelled[] = "The run was cancelled.";

}  // namespace

CString MapRefusal(const CDataFile& data, const LagParameters& lags, const CString& mapPath,
                   ResultFileSystem& files) {
  LagRule rule;
  if (CheckLagRule(data, lags, &rule) != SemivariogramStatus::kOk) return CString();
  MapLayout layout;
  double cellsPerAxis = 0;
  if (MapLayoutOf(rule, &layout, &cellsPerAxis) != MapStatus::kOk) {
    return CString(MapTooLargeMessage(cellsPerAxis));
  }
  const std::optional<std::string> problem = ReplacementProblem(files, mapPath);
  return problem ? CannotWriteMessage(*problem) : CString();
}

MapRunResult RunSemivariogramMap(const CDataFile& data, const LagParameters& lags,
                                 const CString& mapPath, const RunControl& control) {
  return RunSemivariogramMap(data, lags, mapPath, DefaultResultFileSystem(), control);
}

MapRunResult RunSemivariogramMap(const CDataFile& data, const LagParameters& lags,
                                 const CString& mapPath, ResultFileSystem& files,
                                 const RunControl& control) {
  // Its status stays kOk, so a caller has to tell this refusal by the outcome.
  const MapRunResult refused{RunOutcome::kRefused, kMapOfRefusedRun};
  LagRule rule;
  if (CheckLagRule(data, lags, &rule) != SemivariogramStatus::kOk) return refused;
  MapLayout layout;
  double cellsPerAxis = 0;
  if (MapLayoutOf(rule, &layout, &cellsPerAxis) != MapStatus::kOk) {
    return {RunOutcome::kRefused, CString(MapTooLargeMessage(cellsPerAxis)), MapStatus::kTooLarge};
  }
  if (const std::optional<std::string> problem = ReplacementProblem(files, mapPath)) {
    return {RunOutcome::kCannotWrite, CannotWriteMessage(*problem)};
  }

  SemivariogramMap map;
  MapStatus status = MapStatus::kOk;
  // The block covers both the reading of the points and the computation, so running out of memory
  // in either ends in the same refusal.
  try {
    const RunPoints points = ReadRunPoints(data);
    // A pair takes two points, so fewer refuse the run, as do coordinates that are not degrees and
    // values that CheckValues rejects.
    if (points.count() < 2 || points.nonDegrees.Any() ||
        CheckValues(points) != SemivariogramStatus::kOk) {
      return refused;
    }
    status = ComputeSemivariogramMap(points, rule, map, control);
  } catch (const std::bad_alloc&) {
    status = MapStatus::kOutOfMemory;
  }
  if (status == MapStatus::kOutOfMemory) return {RunOutcome::kRefused, kMapOutOfMemory, status};
  // The flag is read again because it may be set just as the computation ends with kOk.
  if (status == MapStatus::kCancelled || control.Cancelled()) {
    return {RunOutcome::kCancelled, kCancelled, MapStatus::kCancelled};
  }

  // The cancel flag goes along, so a cancel can still stop the replacement while the file is being
  // written.
  const Replacement written = ReplaceFile(
      files, mapPath, control.cancel, [&map](std::FILE* out) { return WriteMapFile(out, map); });
  switch (written.outcome) {
    case ReplaceOutcome::kReplaced:
      return {RunOutcome::kWritten, "Output:" + mapPath};
    case ReplaceOutcome::kCancelled:
      return {RunOutcome::kCancelled, kCancelled, MapStatus::kCancelled};
    case ReplaceOutcome::kCannotWrite:
      break;
  }
  return {RunOutcome::kCannotWrite, CannotWriteMessage(written.problem)};
}
