/*
 * Kriges a run's properties onto grid cells or target points and hands the results to writers in
 * target order. KrigeProperties checks the request, makes the layout and runs a Kriging object,
 * which merges the points, factors the global systems and then sends runs of targets through
 * RunOrdered. Prepare computes one run into a Slot from the shared PropertyWork, and Consume
 * writes that slot and adds its counts to the report. Writers must begin before the first run and
 * finish after the last. A target that cannot be estimated keeps NaN, and KrigingNotes turns the
 * counts of such targets into sentences.
 */
#include "analysis/kriging/GridKriging.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numeric>

#include "analysis/fit/ModelString.h"
#include "analysis/input/RunThreads.h"
#include "analysis/kriging/CoincidentPoints.h"
#include "analysis/kriging/KrigingGeoTiffWriter.h"
#include "analysis/kriging/KrigingNeighbourhood.h"
#include "analysis/kriging/KrigingSystem.h"
#include "analysis/kriging/NeighbourSearch.h"
#include "analysis/map/OrderedPipeline.h"

namespace {

// Target points in a run of targets; a grid's runs are whole rows of at
// least this many targets.
constexpr int64_t kTargetsPerRun = 1024;
// Targets of the global neighbourhood estimated at once: enough for the
// matrix products to run at full speed, few enough to stay in cache.
constexpr int kTargetsAtOnce = 256;

// Marks a target without an estimate. Prepare fills the result arrays with it, so the paths that
// give up on a target need not write anything.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What every thread reads of one property.
struct PropertyWork {
  // Points into the models the caller passed in, so those must outlive the run.
  const NestedModel* model = nullptr;  // null: no model, no estimate
  MergedPoints merged;
  std::unique_ptr<NeighbourSearch> search;
  NeighbourhoodRule rule;
  // Stays null when the property has fewer merged points than the rule's minimum, which
  // EstimateGlobal reads as too few points.
  std::unique_ptr<KrigingSystem> global;  // the global neighbourhood, factored once
  // False beside a non-null `global` means that factoring failed, so the targets count as
  // singular.
  bool globalUsable = false;
};

// One run of targets being computed, and the working space that computes it.
struct Slot {
  std::vector<double> x, y;    // the data's coordinates
  std::vector<double> px, py;  // planar metres
  // One inner vector per property, holding one value per target of the run, NaN where there is no
  // estimate.
  std::vector<std::vector<double>> prediction, variance;
  // Counts per property for this run alone. Threads add to their own slot without a lock, and
  // Consume sums them into the report.
  std::vector<int64_t> tooFew, singular;
  int64_t withoutCoordinates = 0;
  std::vector<std::string> buffers;                     // per writer
  // Kept from run to run, since Prepare only resizes this vector. A system is built the first time
  // its slot needs it.
  std::vector<std::unique_ptr<KrigingSystem>> systems;  // per property
  KrigingWork work;
  std::vector<int32_t> set;
  NeighbourSearch::Candidates candidates;
  // These are positions within the run, counted from 0, not target numbers of the whole layout.
  std::vector<int64_t> valid;  // targets with both coordinates
  // The valid targets may have gaps between them, so their coordinates are gathered here for
  // EstimateMany and the results are scattered back.
  std::vector<double> batchX, batchY, batchPrediction, batchVariance;
};

// Carries a failed write out of Consume, whose step returns nothing, through RunOrdered to the
// catch in Run.
struct WriteFailure {
  int writer;
  std::string reason;
};

// A NaN sill is refused as well, because NaN > 0 is false.
bool HasSillAbove0(const NestedModel& model) {
  const double sill = NestedSill(model);
  return sill > 0 && std::isfinite(sill);
}

std::string Name(const RunPoints& points, size_t p) { return points.names[p].GetString(); }

// Holds references to all its arguments and copies none, so they must outlive it. Run is meant to
// be called once per object: `done_` and the counts in the report only grow.
class Kriging {
 public:
  Kriging(const RunPoints& points, const TargetFrame& frame, const std::vector<NestedModel>& models,
          const KrigingRequest& request, const KrigingLayout& layout,
          const std::vector<KrigingWriter*>& writers, const RunControl& control,
          KrigingReport& report)
      : points_(points),
        frame_(frame),
        models_(models),
        request_(request),
        layout_(layout),
        writers_(writers),
        control_(control),
        report_(report) {}

  // The order matters: the per-property work must be complete before the threads start, as Prepare
  // reads it from all of them, and the writers must have begun before the first Consume. An early
  // return leaves the reason in report_.status. A normal end leaves the status as it was, kOk from
  // the report's default.
  void Run() {
    const size_t properties = points_.values.size();
    const std::vector<PropertyPoints> byProperty = PropertyPointsOf(points_);
    work_.resize(properties);
    report_.properties.resize(properties);
    for (size_t p = 0; p < properties; ++p) {
      PropertyKriging& out = report_.properties[p];
      PropertyWork& work = work_[p];
      out.name = Name(points_, p);
      // Counted before merging, while the neighbourhood rule below is made from the number of
      // points left after it.
      out.points = static_cast<int64_t>(byProperty[p].value.size());
      if (!models_[p].terms.empty()) {
        work.model = &models_[p];
        out.model = ModelString(models_[p]);
      }
      work.merged = MergeCoincidentPoints(byProperty[p]);
      out.merged = work.merged.merged;
      const int64_t n = static_cast<int64_t>(work.merged.data.z.size());
      work.rule = NeighbourhoodRuleOf(request_, n);
      out.neighbourhood = work.rule.description;
      work.search = std::make_unique<NeighbourSearch>(work.merged.data.x, work.merged.data.y);
    }
    // A loop of its own, so that cancelling is noticed between two factorisations, and before any
    // writer has begun.
    for (size_t p = 0; p < properties; ++p) {
      if (control_.Cancelled()) {
        report_.status = KrigingStatus::kCancelled;
        return;
      }
      FactorGlobal(work_[p]);
    }
    for (size_t w = 0; w < writers_.size(); ++w) {
      std::string reason;
      if (!writers_[w]->Begin(layout_, reason)) {
        Fail(static_cast<int>(w), reason);
        return;
      }
    }
    const int64_t targets = layout_.targets;
    report_.targets = targets;
    // Rounds up so that a last, shorter run is included. A grid of 10 rows and 300 columns has 4
    // rows per run, and (10 + 3) / 4 = 3 runs of 4, 4 and 2 rows.
    runs_ = layout_.grid ? (layout_.geometry.rows + RowsPerRun() - 1) / RowsPerRun()
                         : (targets + kTargetsPerRun - 1) / kTargetsPerRun;
    // No more threads than runs, yet at least one even when there are no targets and runs_ is 0.
    const int threads = static_cast<int>(
        std::max<int64_t>(1, std::min<int64_t>(RunThreads(control_.threads), runs_)));
    // Sized before the steps run and not resized afterwards, so the references to slots that the
    // steps hand out stay valid.
    slots_.resize(static_cast<size_t>(OrderedSlots(threads)));
    OrderedSteps steps;
    steps.prepare = [this](int64_t run, int slot) {
      Prepare(run, slots_[static_cast<size_t>(slot)]);
    };
    steps.consume = [this](int64_t run, int slot) {
      Consume(run, slots_[static_cast<size_t>(slot)]);
    };
    try {
      if (!RunOrdered(runs_, threads, steps, control_.cancel)) {
        report_.status = KrigingStatus::kCancelled;
        return;
      }
    } catch (const WriteFailure& failure) {
      Fail(failure.writer, failure.reason);
      return;
    }
    // Reached only when all runs have been written. A cancelled or failed run returns above
    // without calling Finish.
    for (size_t w = 0; w < writers_.size(); ++w) {
      std::string reason;
      if (!writers_[w]->Finish(reason)) {
        Fail(static_cast<int>(w), reason);
        return;
      }
    }
    // Reports the end even when there were no targets, in which case Consume has reported nothing.
    if (control_.progress) {
      RunProgress progress;
      progress.share = 1;
      control_.progress(progress);
    }
  }

 private:
  // The fewest whole rows that hold kTargetsPerRun targets: 300 columns give (1024 + 299) / 300 =
  // 4 rows, or 1200 targets, and 5000 columns give 1 row. Run and Targets must both use this
  // number, or runs would overlap or leave gaps.
  int64_t RowsPerRun() const {
    const int64_t columns = std::max<int64_t>(1, layout_.geometry.columns);
    return std::max<int64_t>(1, (kTargetsPerRun + columns - 1) / columns);
  }

  void Fail(int writer, const std::string& reason) {
    report_.status = KrigingStatus::kWriteFailed;
    report_.failedWriter = writer;
    report_.problem = reason;
  }

  // Does nothing for a property without a model or with a local neighbourhood. With too few points
  // it leaves `global` null, and with a singular system it leaves globalUsable false;
  // EstimateGlobal tells the two apart that way.
  void FactorGlobal(PropertyWork& work) {
    if (work.model == nullptr || !work.rule.global) return;
    const KrigingData& data = work.merged.data;
    const int32_t n = static_cast<int32_t>(data.z.size());
    if (n < work.rule.minimum) return;
    work.global = std::make_unique<KrigingSystem>(*work.model, request_.kind, request_.mean,
                                                  request_.blockWidth, request_.blockHeight, data);
    std::vector<int32_t> all(static_cast<size_t>(n));
    // The neighbour set is every merged point, given by index 0 to n - 1.
    std::iota(all.begin(), all.end(), 0);
    work.globalUsable = work.global->Factor(all);
    // No other neighbour set follows this one, so there is no later Factor that could take the
    // covariances over.
    work.global->ForgetCovariances();
  }

  // The targets of run `run` into `slot`: their coordinates, then every
  // property's estimates, then what each writer makes of them.
  void Prepare(int64_t run, Slot& slot) {
    int64_t first = 0, count = 0;
    Targets(run, first, count);
    const size_t c = static_cast<size_t>(count);
    slot.x.resize(c);
    slot.y.resize(c);
    slot.px.resize(c);
    slot.py.resize(c);
    slot.valid.clear();
    slot.withoutCoordinates = 0;
    if (layout_.grid) {
      const GridGeometry& grid = layout_.geometry;
      for (int64_t t = 0; t < count; ++t) {
        // Targets are numbered row by row, so the remainder is the column and the quotient the
        // row. With 300 columns, target 1207 is column 7 of row 4.
        const int64_t target = first + t;
        slot.x[static_cast<size_t>(t)] = grid.CentreX(target % grid.columns);
        slot.y[static_cast<size_t>(t)] = grid.CentreY(target / grid.columns);
      }
    } else {
      std::copy_n(request_.points.x.begin() + first, count, slot.x.begin());
      std::copy_n(request_.points.y.begin() + first, count, slot.y.begin());
    }
    for (size_t t = 0; t < c; ++t) {
      // Planar copies are used for the estimates, while x and y keep the data's own coordinates
      // for the writers.
      slot.px[t] = slot.x[t];
      slot.py[t] = slot.y[t];
      // Such a target is left out of `valid`, so no property estimates it. It is counted once per
      // target and not once per property.
      if (std::isnan(slot.x[t]) || std::isnan(slot.y[t])) {
        ++slot.withoutCoordinates;
        continue;
      }
      ToPlanar(frame_, slot.px[t], slot.py[t]);
      slot.valid.push_back(static_cast<int64_t>(t));
    }
    const size_t properties = work_.size();
    slot.prediction.resize(properties);
    slot.variance.resize(properties);
    slot.tooFew.assign(properties, 0);
    slot.singular.assign(properties, 0);
    slot.systems.resize(properties);
    for (size_t p = 0; p < properties; ++p) {
      // Also wipes what the slot's previous run left behind, which would otherwise show up at
      // targets that get no estimate this time.
      slot.prediction[p].assign(c, kNaN);
      slot.variance[p].assign(c, kNaN);
      const PropertyWork& work = work_[p];
      // The values stay NaN and no count goes up; the missing model itself is what KrigingNotes
      // reports.
      if (work.model == nullptr) continue;
      if (work.rule.global) {
        EstimateGlobal(work, p, slot);
      } else {
        EstimateLocal(work, p, slot);
      }
    }
    // Must come after the arrays have their final size, because the rows hold bare pointers into
    // them.
    KrigingRows rows = RowsOf(slot, first, count);
    slot.buffers.resize(writers_.size());
    // Writers do their part of the work here, where several runs can be under way at once, and
    // Consume later passes the same buffers to Write.
    for (size_t w = 0; w < writers_.size(); ++w) writers_[w]->Prepare(rows, slot.buffers[w]);
  }

  // One neighbour set serves all targets, so the outcome of FactorGlobal holds for the whole run:
  // either all valid targets are estimated, or all are counted as too few or all as singular.
  void EstimateGlobal(const PropertyWork& work, size_t p, Slot& slot) {
    const int64_t valid = static_cast<int64_t>(slot.valid.size());
    if (work.global == nullptr) {
      slot.tooFew[p] += valid;
      return;
    }
    if (!work.globalUsable) {
      slot.singular[p] += valid;
      return;
    }
    // Works in batches, the last one shorter: 600 valid targets are estimated as 256, 256 and 88.
    for (int64_t start = 0; start < valid; start += kTargetsAtOnce) {
      const int m = static_cast<int>(std::min<int64_t>(kTargetsAtOnce, valid - start));
      slot.batchX.resize(static_cast<size_t>(m));
      slot.batchY.resize(static_cast<size_t>(m));
      slot.batchPrediction.resize(static_cast<size_t>(m));
      slot.batchVariance.resize(static_cast<size_t>(m));
      for (int k = 0; k < m; ++k) {
        const size_t t = static_cast<size_t>(slot.valid[static_cast<size_t>(start + k)]);
        slot.batchX[static_cast<size_t>(k)] = slot.px[t];
        slot.batchY[static_cast<size_t>(k)] = slot.py[t];
      }
      work.global->EstimateMany(slot.batchX.data(), slot.batchY.data(), m,
                                slot.batchPrediction.data(), slot.batchVariance.data(), slot.work);
      for (int k = 0; k < m; ++k) {
        // The same mapping as in the gathering loop, so that result k returns to the target it was
        // computed for.
        const size_t t = static_cast<size_t>(slot.valid[static_cast<size_t>(start + k)]);
        slot.prediction[p][t] = slot.batchPrediction[static_cast<size_t>(k)];
        slot.variance[p][t] = slot.batchVariance[static_cast<size_t>(k)];
      }
    }
  }

  // Each valid target picks its own neighbours and factors its own system. The system belongs to
  // the slot because Factor changes it; sharing one between threads would let them overwrite each
  // other's factor.
  void EstimateLocal(const PropertyWork& work, size_t p, Slot& slot) {
    std::unique_ptr<KrigingSystem>& system = slot.systems[p];
    if (system == nullptr) {
      system = std::make_unique<KrigingSystem>(*work.model, request_.kind, request_.mean,
                                               request_.blockWidth, request_.blockHeight,
                                               work.merged.data);
    }
    for (int64_t index : slot.valid) {
      const size_t t = static_cast<size_t>(index);
      // On success slot.set holds the neighbours that Factor takes next. On failure the target
      // keeps NaN and moves no further, so it is never counted as singular too.
      if (!PickNeighbours(*work.search, work.rule, slot.px[t], slot.py[t], slot.set,
                          slot.candidates)) {
        ++slot.tooFew[p];
        continue;
      }
      if (!system->Factor(slot.set)) {
        ++slot.singular[p];
        continue;
      }
      system->Estimate(slot.px[t], slot.py[t], slot.prediction[p][t], slot.variance[p][t],
                       slot.work);
    }
  }

  // A view that owns nothing: its pointers hold until the slot's next Prepare resizes or refills
  // the arrays. Prepare and Consume both build it, from the same run, so a writer sees the same
  // rows in both calls.
  KrigingRows RowsOf(const Slot& slot, int64_t first, int64_t count) const {
    KrigingRows rows;
    rows.first = first;
    rows.count = count;
    rows.x = slot.x.data();
    rows.y = slot.y.data();
    for (size_t p = 0; p < work_.size(); ++p) {
      rows.prediction.push_back(slot.prediction[p].data());
      rows.variance.push_back(slot.variance[p].data());
    }
    return rows;
  }

  // The first target of a run and how many it has, the last run being cut off at the end. With
  // 2500 target points, run 2 starts at 2048 and has 452. Prepare and Consume both rely on getting
  // the same answer for a run.
  void Targets(int64_t run, int64_t& first, int64_t& count) const {
    if (layout_.grid) {
      const int64_t rows = RowsPerRun();
      const int64_t firstRow = run * rows;
      const int64_t lastRow = std::min(layout_.geometry.rows, firstRow + rows);
      first = firstRow * layout_.geometry.columns;
      count = (lastRow - firstRow) * layout_.geometry.columns;
    } else {
      first = run * kTargetsPerRun;
      count = std::min(kTargetsPerRun, layout_.targets - first);
    }
  }

  // Changes the report and `done_` without a lock, so it depends on RunOrdered calling it for one
  // run at a time, in run order. Counts are added only after all writers have taken the run, so
  // the report covers runs that were written.
  void Consume(int64_t run, Slot& slot) {
    int64_t first = 0, count = 0;
    Targets(run, first, count);
    const KrigingRows rows = RowsOf(slot, first, count);
    for (size_t w = 0; w < writers_.size(); ++w) {
      std::string reason;
      if (!writers_[w]->Write(rows, slot.buffers[w], reason)) {
        throw WriteFailure{static_cast<int>(w), reason};
      }
    }
    report_.withoutCoordinates += slot.withoutCoordinates;
    const int64_t valid = static_cast<int64_t>(slot.valid.size());
    for (size_t p = 0; p < work_.size(); ++p) {
      PropertyKriging& out = report_.properties[p];
      out.tooFew += slot.tooFew[p];
      out.singular += slot.singular[p];
      // The two kinds of failure exclude each other and `valid` already lacks the targets without
      // coordinates. Of 1200 targets with 10 lacking coordinates, 15 too few and 5 singular, 1170
      // are estimated.
      if (work_[p].model != nullptr) out.estimated += valid - slot.tooFew[p] - slot.singular[p];
    }
    done_ += count;
    if (control_.progress && layout_.targets > 0) {
      RunProgress progress;
      progress.share = static_cast<double>(done_) / static_cast<double>(layout_.targets);
      control_.progress(progress);
    }
  }

  const RunPoints& points_;
  const TargetFrame& frame_;
  const std::vector<NestedModel>& models_;
  const KrigingRequest& request_;
  const KrigingLayout& layout_;
  const std::vector<KrigingWriter*>& writers_;
  const RunControl& control_;
  KrigingReport& report_;
  std::vector<PropertyWork> work_;
  std::vector<Slot> slots_;
  int64_t runs_ = 0;
  // Targets written so far, the numerator of the progress share. Only Consume changes it.
  int64_t done_ = 0;
};

// The singular form is for exactly 1, so a count of 0 takes the plural.
std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Returns the first problem found. The number of models is checked before models[p] is read, and
// the layout comes last, after the plain number checks.
std::string KrigingRequestProblem(const KrigingRequest& request, const RunPoints& points,
                                  const TargetFrame& frame,
                                  const std::vector<NestedModel>& models) {
  const size_t properties = points.values.size();
  // X, Y and two columns for each of 13 properties make 28 columns, within the 29 allowed; a 14th
  // property would make 30.
  if (properties > static_cast<size_t>(kMaxKrigedProperties)) {
    return "Kriging writes two columns per property beside X and Y, and a point file holds at "
           "most 29 columns: choose at most 13 properties, not " +
           std::to_string(properties) + ".";
  }
  if (models.size() != properties) return "Kriging needs one model per property.";
  for (size_t p = 0; p < properties; ++p) {
    const NestedModel& model = models[p];
    // A property without a model is allowed: it just gets no estimates.
    if (model.terms.empty()) continue;
    for (const ModelTerm& term : model.terms) {
      // The comparisons are written as !(a >= b) so that NaN, for which every such comparison is
      // false, is refused too.
      if (!(term.partialSill >= 0) || !std::isfinite(term.partialSill) ||
          !std::isfinite(term.range) || !std::isfinite(term.azimuth) || !(term.ratio > 0) ||
          !(term.ratio <= 1)) {
        return "The model of " + Name(points, p) + " (" + ModelString(model) +
               ") holds a number kriging cannot use.";
      }
    }
    if (!HasSill(model)) {
      // Simple kriging works with covariances, which a variogram that grows without bound does not
      // have. In ordinary and universal kriging the weights sum to 1, so the variogram alone is
      // enough.
      if (request.kind == KrigingKind::kSimple) {
        return "Simple kriging needs a model with a sill, and the model of " + Name(points, p) +
               " (" + ModelString(model) + ") has a Pow term: use ordinary or universal kriging.";
      }
    } else if (!HasSillAbove0(model)) {
      return "The model of " + Name(points, p) + " (" + ModelString(model) +
             ") has a sill of 0, so kriging has nothing to go on.";
    }
  }
  if (request.searchRadius && !(*request.searchRadius > 0 && std::isfinite(*request.searchRadius)))
    return "The search radius must be a distance above 0.";
  if (request.perQuadrant > 0 && !request.searchRadius)
    return "The per-quadrant rule needs a search radius.";
  if (request.neighbours < 0 || request.minNeighbours < 0 || request.perQuadrant < 0)
    return "Neighbour counts cannot be below 0.";
  if (!(request.blockWidth >= 0) || !(request.blockHeight >= 0) ||
      !std::isfinite(request.blockWidth) || !std::isfinite(request.blockHeight))
    return "A block's sides must be 0 or above.";
  if (request.kind == KrigingKind::kSimple && !std::isfinite(request.mean))
    return "The mean of simple kriging must be a number.";
  // Built only for its error message and then dropped; KrigeProperties builds it again for the
  // writers.
  KrigingLayout layout;
  std::string error;
  if (!KrigingLayoutOf(request, points, frame, layout, error)) return error;
  return "";
}

bool KrigingLayoutOf(const KrigingRequest& request, const RunPoints& points,
                     const TargetFrame& frame, KrigingLayout& layout, std::string& error) {
  // Starts afresh, so nothing from an earlier use of `layout` remains. After a false return it is
  // only partly filled.
  layout = KrigingLayout();
  for (size_t p = 0; p < points.names.size(); ++p) layout.names.push_back(Name(points, p));
  if (request.grid) {
    layout.grid = true;
    std::string problem;
    if (!GridGeometryOf(*request.grid, frame, layout.geometry, problem)) {
      error = "The kriging grid cannot be made: " + problem + ".";
      return false;
    }
    layout.targets = layout.geometry.cells();
  } else {
    if (request.points.x.size() != request.points.y.size()) {
      error = "The target points need an x and a y each.";
      return false;
    }
    layout.targets = static_cast<int64_t>(request.points.x.size());
  }
  // The request's own system comes first, then EPSG:4326 for longitude and latitude data. Planar
  // data without a given system leaves crsWkt as the reset above made it.
  const std::string crs = !request.crs.empty() ? request.crs : (frame.lonLat ? "EPSG:4326" : "");
  if (!crs.empty()) {
    std::string problem;
    if (!CrsWkt(crs, layout.crsWkt, problem)) {
      error =
          "The coordinate reference system \"" + crs + "\" is not one GDAL knows: " + problem + ".";
      return false;
    }
  }
  return true;
}

KrigingReport KrigeProperties(const RunPoints& points, const TargetFrame& frame,
                              const std::vector<NestedModel>& models, const KrigingRequest& request,
                              const std::vector<KrigingWriter*>& writers,
                              const RunControl& control) {
  KrigingReport report;
  try {
    const std::string problem = KrigingRequestProblem(request, points, frame, models);
    if (!problem.empty()) {
      report.status = KrigingStatus::kRefused;
      report.problem = problem;
      return report;
    }
    KrigingLayout layout;
    std::string error;
    // The result needs no test, since the same call with the same arguments has just succeeded
    // inside KrigingRequestProblem.
    KrigingLayoutOf(request, points, frame, layout, error);
    Kriging(points, frame, models, request, layout, writers, control, report).Run();
  } catch (const std::bad_alloc&) {
    // Replaces the status only; counts already added to the report stay in it.
    report.status = KrigingStatus::kOutOfMemory;
    report.problem = "There is not enough memory for kriging.";
  }
  return report;
}

// Notes follow the order of the properties, with the one on missing coordinates last, as it
// concerns targets and not a property. A property without a model gets a single note and skips the
// rest.
std::vector<std::string> KrigingNotes(const KrigingReport& report) {
  std::vector<std::string> notes;
  for (const PropertyKriging& p : report.properties) {
    if (p.model.empty()) {
      notes.push_back(p.name + " has no model, so no target has an estimate of it.");
      continue;
    }
    notes.push_back(p.name + " kriged with " + p.model + " from " + p.neighbourhood + ".");
    if (p.merged > 0) {
      notes.push_back(p.name + ": " + Plural(p.merged, "point lay", "points lay") +
                      " where another point lies and " + (p.merged == 1 ? "was" : "were") +
                      " merged into it, with the mean of their values.");
    }
    if (p.tooFew > 0) {
      notes.push_back(p.name + ": " + Plural(p.tooFew, "target has", "targets have") +
                      " no estimate, with too few points near " + (p.tooFew == 1 ? "it" : "them") +
                      " (" + p.neighbourhood + ").");
    }
    if (p.singular > 0) {
      notes.push_back(p.name + ": " + Plural(p.singular, "target has", "targets have") +
                      " no estimate, as " + (p.singular == 1 ? "its" : "their") +
                      " kriging system is singular.");
    }
  }
  if (report.withoutCoordinates > 0) {
    notes.push_back(Plural(report.withoutCoordinates, "target point has", "target points have") +
                    " no estimate, lacking a coordinate.");
  }
  return notes;
}
