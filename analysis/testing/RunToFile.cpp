/*
 * Both functions pack their arguments into a RunRequest, hand it to RunAnalysis and return its
 * report unchanged.
 */
#include "analysis/testing/RunToFile.h"

RunReport RunToFile(const CDataFile& data, const LagParameters& lags, const CString& path,
                    ResultFileSystem* files, const RunControl& control) {
  RunRequest request;
  // The request holds only the address, so the table must stay alive during the run.
  request.table = &data;
  request.lags = lags;
  request.resultPath = path;
  request.files = files;
  request.control = control;
  return RunAnalysis(request);
}

RunReport RunDirectionsToFiles(const CDataFile& data, const LagParameters& lags,
                               const RunDirections& directions, const CString& path,
                               ResultFileSystem* files) {
  RunRequest request;
  request.table = &data;
  request.lags = lags;
  request.directions = directions;
  request.resultPath = path;
  request.files = files;
  // The request's control keeps its default here.
  return RunAnalysis(request);
}
