// Kriging of every property of a run's points onto the targets of a
// request (the cells of a grid or the points of a target file), streamed to
// writers (the -krige.tsv file, the GeoTIFF, a raster in memory) in target
// order while later targets are still being computed.
//
// Per property: points at one place are merged into one with the mean of
// their values (CoincidentPoints.h); the neighbourhood of each target is
// chosen by the request's rules (KrigingNeighbourhood.h); its system is
// factored once per neighbour set and reused while the following targets
// have the same set, or takes over the covariances of the points it shares
// with the set before (KrigingSystem.h); the global neighbourhood is
// factored once and its targets estimated many at a time. The targets are
// shared out in runs of whole grid rows (or 1024 target points) among the
// run's threads (RunThreads), and the estimates never depend on the number
// of threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/fit/NestedModel.h"
#include "analysis/input/RunControl.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingRequest.h"
#include "analysis/kriging/KrigingTargets.h"
#include "analysis/kriging/KrigingWriter.h"

enum class KrigingStatus {
  kOk,           // every writer has every target
  kRefused,      // KrigingRequestProblem said why; nothing was written
  kCancelled,    // the cancel flag was set before the last target was written
  kWriteFailed,  // writer `failedWriter` failed; `problem` says why
  kOutOfMemory,
};

struct PropertyKriging {
  std::string name;
  std::string model;          // in the model notation (ModelString); empty: no model
  int64_t points = 0;         // the property's points with a number
  int64_t merged = 0;         // of those, merged into another at their place
  int64_t estimated = 0;      // targets with an estimate
  int64_t tooFew = 0;         // targets with fewer points near them than the minimum, or none
  int64_t singular = 0;       // targets whose kriging system is singular
  std::string neighbourhood;  // "all 155 points", "the 30 nearest", ...
};

struct KrigingReport {
  KrigingStatus status = KrigingStatus::kOk;
  std::string problem;    // why, for kRefused and kWriteFailed
  int failedWriter = -1;  // the index of the writer that failed
  int64_t targets = 0;
  int64_t withoutCoordinates = 0;  // target points without both coordinates
  std::vector<PropertyKriging> properties;
};

// Why `request` cannot krige `points` (read with `frame`) with `models`
// (one per property), as a sentence; empty when it can. Checked before
// any file is touched: simple kriging with a model without a sill, a
// per-quadrant rule without a radius, more than kMaxKrigedProperties
// properties, a grid too large, a coordinate reference system GDAL does not
// know, a model with a negative or non-finite number.
std::string KrigingRequestProblem(const KrigingRequest& request, const RunPoints& points,
                                  const TargetFrame& frame, const std::vector<NestedModel>& models);

// Kriges every property of `points` with its model (models[p]; a model
// without terms gives property p no estimate) onto the targets of
// `request` (request.points must hold the target points when there is no
// grid), writing each run of targets to every writer in turn. Progress goes
// to control.progress (share of the targets written), control.cancel
// stops it within a run of targets, control.threads (RunThreads) threads
// share the work. Never throws.
KrigingReport KrigeProperties(const RunPoints& points, const TargetFrame& frame,
                              const std::vector<NestedModel>& models, const KrigingRequest& request,
                              const std::vector<KrigingWriter*>& writers,
                              const RunControl& control);

// The layout the writers are given (names, grid, CRS); false with `error`
// as KrigingRequestProblem.
bool KrigingLayoutOf(const KrigingRequest& request, const RunPoints& points,
                     const TargetFrame& frame, KrigingLayout& layout, std::string& error);

// The report's notes for the user, one sentence each: per property the
// neighbourhood used, the points merged, the targets without an estimate
// and why; target points without coordinates.
std::vector<std::string> KrigingNotes(const KrigingReport& report);
