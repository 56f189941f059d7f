// Kriging as a part of a run: its request checked and its target points
// read before any pair is looked at, each property's model taken from the
// request or from the run's fits, and the estimates streamed to the run's
// kriging files (and any writer of the caller's) as the targets are done.
#pragma once

#include <optional>
#include <vector>

#include "analysis/fit/NestedModel.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/run/RunAnalysis.h"
#include "analysis/run/RunFileWriter.h"

// The request as kriging takes it: with its target points read.
struct PreparedKriging {
  KrigingRequest request;
  TargetFrame frame;
};

// The refusal of `request`'s kriging of `points` (the request, its target
// file, the models it gives), or nothing with `prepared` filled in.
std::optional<RunReport> PrepareKriging(const RunRequest& request, const RunPoints& points,
                                        PreparedKriging& prepared);

// Per property of `properties`, the model to krige it with: the request's, or the property's
// fit (in its anisotropic form where the anisotropy was estimated and a
// direction stands out); no terms where a property has no fit.
std::vector<NestedModel> KrigingModels(const RunRequest& request, size_t properties,
                                       const std::vector<PropertyFit>& fits,
                                       const std::vector<PropertyAnisotropy>& anisotropy);

// Kriges every property with `models` onto the targets, writing the table and
// raster of `paths` through `files` (none when null) and `extra`. The report
// of a refusal, a cancel or a failed write, or nothing with `report` filled.
std::optional<RunReport> KrigeForRun(const PreparedKriging& prepared, const RunPoints& points,
                                     const std::vector<NestedModel>& models,
                                     const RunFilePaths& paths, RunFileWriter* files,
                                     KrigingWriter* extra, const RunControl& control,
                                     KrigingReport& report);
