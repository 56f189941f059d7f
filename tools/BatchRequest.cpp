#include "tools/BatchRequest.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "analysis/result/InPlaceOutput.h"
#include "analysis/result/ResultPath.h"
#include "analysis/run/RunAnalysis.h"
#include "tools/BatchPointFile.h"

namespace {

int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "dalk-batch: %s\n", message.c_str());
  return kExitUsage;
}

// Empty when `column` is one of the table's; otherwise the complaint.
std::string CheckColumn(const char* option, int column, const CDataFile& table) {
  if (column < table.GetCols()) return "";
  return std::string(option) + ": column " + std::to_string(column) +
         " is outside the table, whose columns are 0 to " + std::to_string(table.GetCols() - 1);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) || a == b;
}

// True when `path` names a pipe, a FIFO or a device, which has no folder to
// put a result beside (a folder is left to the loader's refusal).
bool PipeOrDevice(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// "-" stands for standard input as the point file and for standard output
// as the result, as in other command-line tools.
std::string StreamPath(const std::string& path, const char* stream) {
  return path == "-" ? stream : path;
}

// True when `path` lies in the system's folders of devices and processes,
// where no result file belongs (a result written in place to a device
// there is fine; one created beside it is not).
bool InSystemFolder(const std::string& path) {
  const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  return absolute.rfind("/dev/", 0) == 0 || absolute.rfind("/proc/", 0) == 0 ||
         absolute.rfind("/sys/", 0) == 0;
}

// Chooses the coordinate columns and properties of the options in `table`
// (LoadBatchPointFile has set the coordinate type).
void ChooseColumns(const BatchOptions& options, CDataFile& table) {
  table.SetCoordCols(static_cast<int16_t>(options.xCol), static_cast<int16_t>(options.yCol));
  for (int column = 0; column < table.GetCols(); ++column) {
    const bool coordinate = column == options.xCol || column == options.yCol;
    table.SetSelect(column, options.properties.empty() && !coordinate ? CDataFile::kChosen
                                                                      : CDataFile::kNotChosen);
  }
  for (int column : options.properties) table.SetSelect(column, CDataFile::kChosen);
}

// The files of `request` against the point file and the system's folders:
// kExitWritten when they may be written, else the usage error.
int CheckFilePaths(const BatchOptions& options, const RunRequest& request,
                   const std::string& pointFile, std::FILE* err) {
  const RunFilePaths files = FilePathsOf(request);
  for (const CString& path : files.results) {
    if (SameFile(path.str(), pointFile)) {
      return UsageError(err, "the result file would overwrite the point file " + options.pointFile);
    }
  }
  if (!files.map.IsEmpty() && SameFile(files.map.str(), pointFile)) {
    return UsageError(err, "the map file would overwrite the point file " + options.pointFile);
  }
  for (const CString& path : files.All()) {
    // A stream named there (open or closed) is the run's to write or refuse.
    const bool inPlace =
        WrittenInPlace(path.GetString()) || DescriptorOfPath(path.GetString()) >= 0;
    if (!inPlace && InSystemFolder(path.str())) {
      return UsageError(err, "the file " + path.str() +
                                 " would be made in a folder of the system, where no file "
                                 "belongs; give --output with a file elsewhere");
    }
  }
  return kExitWritten;
}

}  // namespace

LagParameters BatchLagParameters(const BatchOptions& options, double halfDiagonal) {
  LagParameters p = DefaultLagParameters(halfDiagonal);
  if (options.interval) {
    p.interval = *options.interval;
    ApplyIntervalRule(p);
  }
  if (options.bandWidth) p.bandWidth = *options.bandWidth;
  if (options.maxDistance) {
    p.maxDistance = *options.maxDistance;
    ApplyMaxDistanceRule(p);
  }
  if (options.steps) {
    p.steps = *options.steps;
    ApplyStepsRule(p);
  }
  return p;
}

int MakeBatchRequest(const BatchOptions& options, CDataFile& table, RunRequest& request,
                     std::FILE* err) {
  const std::string pointFile = StreamPath(options.pointFile, "/dev/stdin");
  if (options.output.empty() && PipeOrDevice(pointFile)) {
    return UsageError(err, "the point file " + options.pointFile +
                               " is not a regular file, so no result file can go beside it; "
                               "give --output");
  }
  if (options.output.empty() && InSystemFolder(pointFile)) {
    const std::string shown =
        options.pointFile == "-" ? "- (standard input)" : options.pointFile;
    return UsageError(err, "the point file " + shown +
                               " lies in a folder of the system, where no result file can go "
                               "beside it; give --output");
  }
  if (!LoadBatchPointFile(options, pointFile, table, err)) return kExitFailed;
  std::string error = CheckColumn("--x", options.xCol, table);
  if (error.empty()) error = CheckColumn("--y", options.yCol, table);
  for (int column : options.properties) {
    if (error.empty()) error = CheckColumn("--props", column, table);
  }
  if (!error.empty()) return UsageError(err, error);
  ChooseColumns(options, table);

  const CString resultPath = options.output.empty()
                                 ? MakeResultPath(pointFile.c_str())
                                 : CString(StreamPath(options.output, "/dev/stdout"));
  // A stream takes one file: the result.
  const bool stream = options.output == "-" || WrittenInPlace(resultPath.GetString());
  if (options.directions.directional() && stream) {
    return UsageError(err,
                      "--azimuth writes one result file per direction, so --output must "
                      "name a file, not a stream");
  }
  if (options.map && stream) {
    return UsageError(err,
                      "--map writes the map beside the result file, so --output must name a "
                      "file, not a stream");
  }
  if (options.krige && stream) {
    return UsageError(err,
                      "--krige writes its files beside the result file, so --output must name "
                      "a file, not a stream");
  }
  request.table = &table;
  request.lags = BatchLagParameters(options, table.GetHalfDiagonal());
  request.resultPath = resultPath;
  if (options.directions.directional()) request.directions = options.directions.Run();
  request.map = options.map;
  request.fit = options.fit;
  if (options.crossValidate) request.crossValidation = options.cvNeighbours;
  request.anisotropy = options.anisotropy;
  if (options.krige) {
    request.kriging = options.kriging;
    request.kriging->crs = BatchCrsDefinition(options, table);  // --crs, else the layer's
  }

  return CheckFilePaths(options, request, pointFile, err);
}
