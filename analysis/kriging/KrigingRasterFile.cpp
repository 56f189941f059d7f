/*
 * Saves a raster by way of a temporary file that takes the target's place only in the last step.
 * The path is checked, a file set opens the temporary file and closes it again, the GeoTIFF writer
 * fills it by name, and PlaceAll puts it in place. Each earlier failure returns before PlaceAll
 * with a sentence in `problem`.
 */
#include "analysis/kriging/KrigingRasterFile.h"

#include <cerrno>
#include <optional>

#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/result/FileReplacement.h"
#include "analysis/result/FileSet.h"
#include "analysis/result/ResultPathProblem.h"

bool SaveKrigingGeoTiff(const KrigingRaster& raster, const CString& path, std::string& problem,
                        ResultFileSystem& files) {
  if (std::optional<std::string> refused = ReplacementProblem(files, path)) {
    problem = refused->empty() ? path.str() + " cannot be written." : *refused;
    return false;
  }
  FileSet set(files, nullptr);
  const int entry = set.Add(path);
  if (set.File(entry) == nullptr) {
    // Copied at once, because the calls made by ResultPathProblem may change errno before
    // WriteProblem needs it.
    const int error = errno;
    problem = ResultPathProblem(path);
    if (problem.empty()) problem = WriteProblem(error, path);
    return false;
  }
  if (set.TempPath(entry).IsEmpty()) {
    problem = path.str() + " is no regular file: a GeoTIFF is saved as a file.";
    return false;
  }
  // GDAL writes the GeoTIFF by its name, over the empty temporary file.
  if (!set.Close(entry)) {
    problem = WriteProblem(errno, path);
    return false;
  }
  KrigingGeoTiffWriter writer(set.TempPath(entry).str());
  std::string reason;
  // WriteTo runs the writer from Begin to Finish, so a failure in any of these steps arrives here
  // as `reason`.
  if (!raster.WriteTo(writer, reason)) {
    problem = path.str() + " could not be written: " + reason + ".";
    return false;
  }
  const Replacement placed = set.PlaceAll();
  if (placed.outcome != ReplaceOutcome::kReplaced) {
    // The set words the failure of its one file as a run's result's.
    constexpr char kResult[] = "The result ";
    problem = placed.problem;
    // rfind from position 0 tests only the start of the text. sizeof counts the terminating null,
    // so the 11 characters of the prefix are cut and the path stands in their place.
    if (problem.rfind(kResult, 0) == 0)
      problem = path.str() + " " + problem.substr(sizeof kResult - 1);
    return false;
  }
  return true;
}
