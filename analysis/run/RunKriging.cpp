/*
 * Runs kriging in three steps within a run. PrepareKriging reads the targets and refuses a bad
 * request early, KrigingModels picks a model per property once the fits exist, and KrigeForRun
 * checks again with those models and streams the estimates to the writers. Models are matched to
 * properties by position throughout. Files are opened and closed here but not put in place.
 */
#include "analysis/run/RunKriging.h"

#include <memory>
#include <string>

#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/kriging/KrigingTsvWriter.h"
#include "analysis/run/RunChecks.h"

namespace {

RunReport Refused(const std::string& problem) {
  RunReport report;
  report.outcome = RunOutcome::kRefused;
  report.message = problem;
  return report;
}

}  // namespace

// `request.kriging` must be set: it is dereferenced unchecked. The frame comes before the target
// file because reading that file needs to know whether the coordinates are longitude and latitude.
// A grid request skips the file even if one is named.
std::optional<RunReport> PrepareKriging(const RunRequest& request, const RunPoints& points,
                                        PreparedKriging& prepared) {
  prepared.request = *request.kriging;
  prepared.frame = TargetFrameOf(points);
  std::string error;
  if (!prepared.request.grid && !prepared.request.points.file.empty() &&
      !ReadTargetFile(prepared.request.points, prepared.frame.lonLat, error)) {
    return Refused(error);
  }
  // Before the fits are made, their place is taken by a model that passes
  // every check a fit passes.
  const NestedModel standIn{{{TermKind::kSpherical, 1, 1}}};
  const std::vector<NestedModel> models(points.names.size(),
                                        prepared.request.model ? *prepared.request.model : standIn);
  const std::string problem = KrigingRequestProblem(prepared.request, points, prepared.frame, models);
  if (!problem.empty()) return Refused(problem);
  return std::nullopt;
}

// The first source that applies wins: the request's model, the anisotropic estimate, then the
// plain fit. Both vectors may be shorter than `properties`, hence the bounds checks. With two
// properties, one good fit and no anisotropy, the result is that fit's model followed by an empty
// one.
std::vector<NestedModel> KrigingModels(const RunRequest& request, size_t properties,
                                       const std::vector<PropertyFit>& fits,
                                       const std::vector<PropertyAnisotropy>& anisotropy) {
  std::vector<NestedModel> models;
  for (size_t p = 0; p < properties; ++p) {
    if (request.kriging->model) {
      models.push_back(*request.kriging->model);
    } else if (p < anisotropy.size() && anisotropy[p].estimate.status == AnisotropyStatus::kOk) {
      models.push_back(NestedModelOf(anisotropy[p].estimate.model));
    } else if (p < fits.size() && fits[p].fit.status == FitStatus::kOk) {
      models.push_back(NestedModelOf(fits[p].fit.model));
    } else {
      // The empty model holds the property's place; without it, later models would move to the
      // wrong property.
      models.emplace_back();
    }
  }
  return models;
}

std::optional<RunReport> KrigeForRun(const PreparedKriging& prepared, const RunPoints& points,
                                     const std::vector<NestedModel>& models,
                                     const RunFilePaths& paths, RunFileWriter* files,
                                     KrigingWriter* extra, const RunControl& control,
                                     KrigingReport& report) {
  const std::string problem = KrigingRequestProblem(prepared.request, points, prepared.frame, models);
  if (!problem.empty()) return Refused(problem);
  // Both vectors grow together, so that a writer's index also finds its path.
  std::vector<KrigingWriter*> writers;
  std::vector<CString> writerPaths;
  std::unique_ptr<KrigingTsvWriter> table;
  std::unique_ptr<KrigingGeoTiffWriter> raster;
  int tableEntry = -1, rasterEntry = -1;
  if (files != nullptr && !paths.krigingTable.IsEmpty()) {
    if (std::optional<RunReport> failed = files->Open(paths.krigingTable, false, tableEntry)) {
      return failed;
    }
    table = std::make_unique<KrigingTsvWriter>(files->File(tableEntry));
    writers.push_back(table.get());
    writerPaths.push_back(paths.krigingTable);
  }
  if (files != nullptr && !paths.krigingRaster.IsEmpty()) {
    if (std::optional<RunReport> failed = files->Open(paths.krigingRaster, false, rasterEntry)) {
      return failed;
    }
    // GDAL writes the GeoTIFF by its name, over the empty temporary file.
    if (std::optional<RunReport> failed = files->Close(rasterEntry, paths.krigingRaster, false)) {
      return failed;
    }
    raster = std::make_unique<KrigingGeoTiffWriter>(files->TempPath(rasterEntry).str());
    writers.push_back(raster.get());
    writerPaths.push_back(paths.krigingRaster);
  }
  if (extra != nullptr) {
    writers.push_back(extra);
    // An empty path marks the caller's writer, which has no file of the run.
    writerPaths.emplace_back();
  }
  report = KrigeProperties(points, prepared.frame, models, prepared.request, writers, control);
  switch (report.status) {
    case KrigingStatus::kOk:
      break;
    case KrigingStatus::kRefused:
      return Refused(report.problem);
    case KrigingStatus::kCancelled:
      return RefusalOf(SemivariogramStatus::kCancelled);
    case KrigingStatus::kOutOfMemory:
      return Refused("Not enough memory for kriging.");
    case KrigingStatus::kWriteFailed: {
      // A negative index becomes a huge size_t and fails the bounds check, which gives an empty
      // path. With a raster and `extra`, index 0 names the raster's path and index 1 finds the
      // empty one, so the problem is reported without a file name.
      const size_t failed = static_cast<size_t>(report.failedWriter);
      const CString path = failed < writerPaths.size() ? writerPaths[failed] : CString();
      return files != nullptr && !path.IsEmpty()
                 ? files->Failed(path.str() + " could not be written: " + report.problem + ".")
                 : Refused(report.problem);
    }
  }
  // Only the table is still open, as the raster's entry was closed before its writer was made.
  // Buffered rows may reach the disk only now, so a full disk can still fail the run at this
  // point.
  if (tableEntry >= 0) {
    if (std::optional<RunReport> failed = files->Close(tableEntry, paths.krigingTable, false)) {
      return failed;
    }
  }
  return std::nullopt;
}
