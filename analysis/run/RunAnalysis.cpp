/*
 * Carries a request from its checks to its finished files. The checks fill one input with the
 * points, the lag rule, the paths and the prepared kriging; each later part reads from it and adds
 * what it made to a working report, where the next part finds it. Files are written only once the
 * results are there, except that kriging writes as it goes, and all are put in place by one call
 * at the end. Only then are the results moved into the report that is returned. Refusals, failures
 * and cancels leave early with a report of their own.
 */
#include "analysis/run/RunAnalysis.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/anisotropy/AnisotropyOfPoints.h"
#include "analysis/directions/DirectionalSemivariogram.h"
#include "analysis/map/MapFile.h"
#include "analysis/map/MapLayout.h"
#include "analysis/result/FileSet.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultPath.h"
#include "analysis/result/ResultPathProblem.h"
#include "analysis/run/LeftOutMessage.h"
#include "analysis/run/MemoryMessages.h"
#include "analysis/run/NoPairMessage.h"
#include "analysis/run/RunChecks.h"
#include "analysis/run/RunFileWriter.h"
#include "analysis/run/RunKriging.h"
#include "analysis/run/RunStages.h"

const char kMapOutOfMemory[] =
    "Not enough memory for the semivariogram map. Enlarge the interval or reduce the maximum "
    "distance.";

namespace {

RunReport Refused(RunOutcome outcome, const CString& message) {
  RunReport report;
  report.outcome = outcome;
  report.message = message;
  return report;
}

// Goes through RefusalOf so that a cancel noticed here reads the same as one the pair work returns
// as its status.
RunReport Cancelled() { return RefusalOf(SemivariogramStatus::kCancelled); }

// What a run works on once its checks are passed.
struct RunInput {
  // Set in either case, read from the table or handed in by the caller, and const because the
  // caller or a kept report may share it.
  std::shared_ptr<const RunPoints> points;
  // The same points when the run read them itself, and may give them up.
  std::shared_ptr<RunPoints> own;
  // Filled by CheckRun when a table is given, otherwise by CheckLagRule.
  LagRule rule;
  RunFilePaths paths;
  std::optional<PreparedKriging> kriging;
};

// The checks, in the order their refusals are told: the directions, the
// points and lag parameters, the map's size, kriging, then the files.
std::optional<RunReport> Check(const RunRequest& request, ResultFileSystem& files,
                               RunInput& input) {
  // A run without directions counts as one, so the lag rule is checked for at least one set of
  // classes.
  const int32_t directions =
      request.directions ? static_cast<int32_t>(request.directions->azimuths.size()) : 1;
  if (request.directions) {
    const std::string problem = DirectionsProblem(*request.directions);
    // With a table in which no column is chosen, a problem with the directions is passed over here
    // and CheckRun has its say first.
    const bool chosen = request.table == nullptr || !ChosenColumns(*request.table).empty();
    if (!problem.empty() && chosen) return Refused(RunOutcome::kRefused, problem);
  }
  if (request.table != nullptr) {
    auto points = std::make_shared<RunPoints>();
    if (std::optional<RunReport> refusal =
            CheckRun(*request.table, request.lags, directions, *points, input.rule)) {
      return refusal;
    }
    // Both pointers share one object: own may be moved from later, points is the read-only view.
    // Copy own before the move below, or it would be null.
    input.own = points;
    input.points = std::move(points);
  } else {
    input.points = request.points;
    // Points handed in were read earlier, so only the lag parameters are checked against them. own
    // stays null, which later forces a copy for the pair work.
    const SemivariogramStatus status =
        CheckLagRule(input.points->properties(), input.points->missingValues, request.lags,
                     &input.rule, directions);
    if (status != SemivariogramStatus::kOk) return RefusalOf(status);
  }
  if (request.map) {
    MapLayout layout;
    double cellsPerAxis = 0;
    // The layout itself is dropped; only the verdict and the cells per axis for the message are
    // used.
    if (MapLayoutOf(input.rule, &layout, &cellsPerAxis) != MapStatus::kOk) {
      return Refused(RunOutcome::kRefused, CString(MapTooLargeMessage(cellsPerAxis)));
    }
  }
  if (request.kriging) {
    input.kriging.emplace();
    if (std::optional<RunReport> refusal = PrepareKriging(request, *input.points, *input.kriging)) {
      return refusal;
    }
  }
  input.paths = FilePathsOf(request);
  // Without a result path the list is empty.
  if (std::optional<std::string> problem = FileSet::ProblemOf(files, input.paths.All())) {
    return Refused(RunOutcome::kCannotWrite, CannotWriteMessage(*problem));
  }
  return std::nullopt;
}

// The fits of a result read back, and their cross-validation. The run's own
// numbers where they are given: the file's are rounded to eight decimals,
// which moves the fit of small semivariances.
RunReport FitResult(const RunRequest& request) {
  // The outcome is kWritten although no file is made: it stands for success here.
  RunReport report;
  report.outcome = RunOutcome::kWritten;
  if (!request.fit) return report;
  report.fits = request.resultAsRun ? FitSemivariogram(*request.resultAsRun, *request.fit)
                                    : FitResultTable(*request.result, *request.fit);
  if (request.crossValidation && request.points) {
    const std::vector<PropertyPoints> points = PropertyPointsOf(*request.points);
    // One entry is added per fit, also for a fit that failed, so that crossValidation[k] belongs
    // to fits[k].
    for (size_t k = 0; k < report.fits.size(); ++k) {
      CrossValidation cv;
      if (report.fits[k].fit.status == FitStatus::kOk && k < points.size()) {
        cv = CrossValidate(points[k], report.fits[k].fit.nested, *request.crossValidation,
                           request.control);
      }
      report.crossValidation.push_back(std::move(cv));
    }
  }
  return report;
}

// Per fit its leave-one-out cross-validation over the property's points;
// false when cancelled.
bool CrossValidateFits(const RunPoints& points, const std::vector<PropertyFit>& fits,
                       int neighbours, const RunControl& control,
                       std::vector<CrossValidation>& checks) {
  const std::vector<PropertyPoints> properties = PropertyPointsOf(points);
  for (size_t k = 0; k < fits.size(); ++k) {
    // The properties share the stage's progress in turn.
    RunControl property = control;
    if (control.progress) {
      // Maps a property's own share into its slice of the stage: with 4 fits, half of the second
      // (k = 1) gives (1 + 0.5) / 4 = 0.375. k is captured by value because it changes with the
      // loop, control by reference because it outlives the calls.
      property.progress = [&control, k, &fits](const RunProgress& done) {
        RunProgress share = done;
        share.share = (static_cast<double>(k) + done.share) / static_cast<double>(fits.size());
        control.progress(share);
      };
    }
    CrossValidation cv;
    if (fits[k].fit.status == FitStatus::kOk && k < properties.size()) {
      cv = CrossValidate(properties[k], fits[k].fit.nested, neighbours, property);
      if (cv.status == CrossValidationStatus::kCancelled) return false;
    }
    // Added for failed fits too, as a default value, to keep the indexes in step with the fits.
    checks.push_back(std::move(cv));
  }
  return true;
}

}  // namespace

RunFilePaths FilePathsOf(const RunRequest& request) {
  RunFilePaths paths;
  // The empty lists this gives are what later tells RunAnalysis to create no writer.
  if (request.resultPath.IsEmpty()) return paths;
  if (request.directions) {
    for (const std::string& path :
         DirectionResultPaths(request.resultPath.str(), request.directions->azimuths)) {
      paths.results.emplace_back(path);
    }
  } else {
    paths.results.push_back(request.resultPath);
  }
  if (request.map) paths.map = MapPath(request.resultPath);
  if (request.kriging) {
    paths.krigingTable = BesideResultPath(request.resultPath, kKrigingTableEnding);
    if (request.kriging->grid) {
      paths.krigingRaster = BesideResultPath(request.resultPath, kKrigingRasterEnding);
    }
  }
  return paths;
}

RunReport RunAnalysis(const RunRequest& request) {
  // A result read back takes a path of its own: no checks, no pair work and no files.
  if (request.result != nullptr) return FitResult(request);
  ResultFileSystem& files = request.files != nullptr ? *request.files : DefaultResultFileSystem();
  const RunControl& control = request.control;
  RunInput input;
  if (std::optional<RunReport> refusal = Check(request, files, input)) return std::move(*refusal);
  const RunPoints& points = *input.points;
  if (request.checkOnly) {
    RunReport checked;
    checked.outcome = RunOutcome::kWritten;
    // The points can be handed back to the caller, who can pass them in again through
    // request.points and save the reading.
    if (request.keepPoints) checked.points = input.points;
    return checked;
  }

  RunReport made;
  const bool directional = request.directions.has_value();
  // A directional run's anisotropy needs the omnidirectional fits as well.
  const bool omnidirectionalToo = directional && request.anisotropy;
  // Kriging with a given model alone, in a window, needs no semivariogram.
  const bool semivariogram = !input.paths.results.empty() || directional || request.fit ||
                             request.map || !request.kriging || !request.kriging->model;
  // Must equal the number of stage.Next() calls made below, pairControl's included. A directional
  // run with a fit, a map and the anisotropy has 4: directions, omnidirectional pairs, map,
  // estimate.
  const int stages = (semivariogram ? 1 : 0) + (omnidirectionalToo ? 1 : 0) +
                     (request.map ? 1 : 0) + (request.anisotropy ? 1 : 0) +
                     (request.crossValidation ? 1 : 0) + (request.kriging ? 1 : 0);
  RunStages stage(control, stages);
  bool gridDidNotFit = false;
  // Each call uses up one stage, so call it once per computation. The caller's gridFallback is
  // passed on only the first time, though a directional run with anisotropy does pair work twice.
  auto pairControl = [&] {
    RunControl next = stage.Next();
    next.gridFallback = [&control, &gridDidNotFit] {
      if (!gridDidNotFit && control.gridFallback) control.gridFallback();
      gridDidNotFit = true;
    };
    return next;
  };
  // The pair work takes the points it is given and frees their values as it
  // packs them; later parts need them, so it then gets a copy.
  const bool pointsAfter = request.map || request.anisotropy || request.crossValidation ||
                           request.kriging || request.keepPoints || omnidirectionalToo ||
                           !input.own;
  // When it moves, input.points is left looking at the same emptied object, so the values must not
  // be read afterwards. Any new part that reads points after the pair work has to be added to
  // pointsAfter.
  auto pointsForPairs = [&]() -> RunPoints {
    if (pointsAfter) return points;
    return std::move(*input.own);
  };
  SemivariogramStatus status = SemivariogramStatus::kOk;
  // Copying the points for the pair work can itself run out of memory, hence the status that names
  // the points.
  try {
    if (!semivariogram) {
      // No pair work.
    } else if (directional) {
      status = ComputeDirectionalSemivariograms(pointsForPairs(), input.rule, *request.directions,
                                                made.semivariograms, pairControl());
    } else {
      made.semivariograms.emplace_back();
      status = ComputeCheckedSemivariogram(pointsForPairs(), input.rule,
                                           made.semivariograms.front(), pairControl());
    }
  } catch (const std::bad_alloc&) {
    status = SemivariogramStatus::kPointsOutOfMemory;
  }
  if (status != SemivariogramStatus::kOk) return RefusalOf(status);
  if (control.Cancelled()) return Cancelled();

  // The files are written into one set as their parts are made (kriging's
  // as it goes), and put in place together at the end.
  std::optional<RunFileWriter> writer;
  if (!input.paths.results.empty()) writer.emplace(files, control);
  // The part that memory running short from here on is told of.
  const char* part = "the fits";
  // part is set before each step starts, because the handler below has nothing else to tell which
  // one failed.
  try {
    // The fits take the run's own numbers, not those the file rounds.
    if (request.fit) {
      if (directional) {
        for (const Semivariogram& result : made.semivariograms) {
          made.directionalFits.push_back(FitSemivariogram(result, *request.fit));
        }
      } else {
        // front() exists here: a requested fit makes semivariogram true, and a run without
        // directions then adds exactly one.
        made.fits = FitSemivariogram(made.semivariograms.front(), *request.fit);
      }
    }
    // This semivariogram serves only for its fits and is then dropped. In such a run made.fits is
    // omnidirectional, while directionalFits has one entry per direction.
    if (omnidirectionalToo) {
      Semivariogram omnidirectional;
      status = ComputeCheckedSemivariogram(points, input.rule, omnidirectional, pairControl());
      if (status != SemivariogramStatus::kOk) return RefusalOf(status);
      made.fits = FitSemivariogram(omnidirectional, *request.fit);
    }
    if (request.map) {
      part = "the semivariogram map";
      switch (ComputeSemivariogramMap(points, input.rule, made.map, stage.Next())) {
        case MapStatus::kOk:
          break;
        case MapStatus::kTooLarge:  // told by the checks
        case MapStatus::kOutOfMemory:
          return Refused(RunOutcome::kRefused, kMapOutOfMemory);
        case MapStatus::kCancelled:
          return Cancelled();
      }
    }
    if (control.Cancelled()) return Cancelled();
    if (request.anisotropy) {
      part = "the anisotropy estimate";
      made.anisotropy = EstimateAnisotropyOfPoints(points, made.fits, stage.Next());
      if (control.Cancelled()) return Cancelled();
    }
    if (request.crossValidation) part = "the cross-validation";
    if (request.crossValidation && !CrossValidateFits(points, made.fits, *request.crossValidation,
                                                      stage.Next(), made.crossValidation)) {
      return Cancelled();
    }
    if (input.kriging) {
      part = "the kriging";
      // Has to follow the fits and the anisotropy, since both are passed in to make the models.
      const std::vector<NestedModel> models =
          KrigingModels(request, points.names.size(), made.fits, made.anisotropy);
      // Without a result path there is no writer, and KrigeForRun gets a null pointer in its
      // place.
      if (std::optional<RunReport> failed =
              KrigeForRun(*input.kriging, points, models, input.paths, writer ? &*writer : nullptr,
                          request.krigingWriter, stage.Next(), made.kriging)) {
        return std::move(*failed);
      }
    }
  } catch (const std::bad_alloc&) {
    return Refused(RunOutcome::kRefused, PartOutOfMemoryMessage(part));
  }
  if (control.Cancelled()) return Cancelled();

  RunReport report;
  if (!writer) {
    report.outcome = RunOutcome::kWritten;
  } else {
    // Path r and semivariogram r belong together: both follow the order of the azimuths, or are
    // the single pair of a run without directions.
    for (size_t r = 0; r < input.paths.results.size(); ++r) {
      std::optional<RunReport> failed = writer->Write(
          input.paths.results[r], r == 0,
          [&made, r](std::FILE* out) { return WriteResultFile(out, made.semivariograms[r]); });
      if (failed) return std::move(*failed);
    }
    if (!input.paths.map.IsEmpty()) {
      std::optional<RunReport> failed = writer->Write(
          input.paths.map, false, [&made](std::FILE* out) { return WriteMapFile(out, made.map); });
      if (failed) return std::move(*failed);
    }
    // The last moment a cancel keeps the previous files.
    if (control.Cancelled()) return Cancelled();
    // From here on there is no check for a cancel. If placing fails, its report is returned as it
    // is, without the results.
    report = writer->PlaceAll(input.paths.All());
    if (report.outcome != RunOutcome::kWritten) return report;
  }
  // No pair is worth a word only when no direction has one.
  report.noPair = NoPairMessage(made.semivariograms, request.lags);
  // After pair work the count comes from the semivariogram, as the points may have been moved
  // away. Without it they were never given up and can be asked directly.
  report.leftOut =
      LeftOutMessage(semivariogram ? made.semivariograms.front().leftOut() : points.leftOut);
  if (gridDidNotFit) report.gridDidNotFit = kGridDidNotFit;
  // keepPoints is part of pointsAfter, so the pair work had a copy and these still hold their
  // values.
  if (request.keepPoints) report.points = input.points;
  // The moves come last: the messages above still read made.semivariograms.
  report.semivariograms = std::move(made.semivariograms);
  report.fits = std::move(made.fits);
  report.directionalFits = std::move(made.directionalFits);
  report.crossValidation = std::move(made.crossValidation);
  report.map = std::move(made.map);
  report.anisotropy = std::move(made.anisotropy);
  report.kriging = std::move(made.kriging);
  return report;
}
