#include "analysis/kernel/SemivariogramKernel.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "analysis/input/RunThreads.h"
#include "analysis/kernel/AllPairsByDirection.h"
#include "analysis/kernel/AllPairsWork.h"
#include "analysis/kernel/ClassLoads.h"
#include "analysis/kernel/GridWork.h"
#include "analysis/kernel/OwnedPairs.h"
#include "analysis/kernel/OwnerSums.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/kernel/PointGrid.h"
#include "analysis/kernel/ZeroedBuffer.h"

namespace {

// The entries that collect the pairs without class, where K leaves room: a
// power of two, as the classifying spreads such pairs by the low bits of t.
constexpr int32_t kNoClassSpread = 16;

}  // namespace

int32_t NoClassSlots(int32_t classes) {
  return classes <= INT32_MAX - kNoClassSpread ? kNoClassSpread : 1;
}

namespace {

// The work of a block: pairs for the all-pairs loop, pairs looked at for the
// grid. Large enough that handing a block over costs little, small enough
// that a block's classes stay in cache; smaller runs get smaller blocks, at
// least 16 per thread, so that the threads share them evenly.
constexpr int64_t kMaxBlockWork = int64_t{1} << 16;
constexpr int64_t kMinBlockWork = int64_t{1} << 12;
constexpr int64_t kMaxSharedBlockWork = int64_t{1} << 18;
// The threads at most when one owner adds every pair up of a path whose
// pairs are listed by class for their owners (the grid, directions): four
// keep it busy, more would only wait for it.
constexpr int kOneOwnerListedThreads = 4;
// Listing a block's pairs by class for many owners costs those paths two to
// three times the processor time of one owner: it is only faster from this
// many threads on.
constexpr int kMinListedSharingThreads = 6;
// The grid shares its classes among owners when its rows look at this many
// pairs per class or more: then a row's lists by class (ClassLists.h) take
// little room beside its entries.
constexpr int64_t kSharedGridPairsPerClass = 4;
constexpr int64_t kBlocksPerThread = 16;
// Below this much work a helper thread costs more than it saves.
constexpr int64_t kThreadedMinWork = int64_t{1} << 20;
// A pair the grid looks at costs up to about twice a pair of the all-pairs
// loop (its partner's values come from anywhere in memory), so the grid is
// taken when it looks at less than a third of the pairs: then it is clearly
// faster, and the default parameters, with nearly every pair in reach, keep
// the all-pairs loop.
constexpr double kGridShare = 1.0 / 3;

int64_t AllPairsOf(int32_t n) { return int64_t{n} * (n - 1) / 2; }

// Owners of classes: one on up to two threads; from three on, adding the
// pairs up takes more time than classifying them, so many owners, each
// taken by whichever thread is free: up to four per thread, sharing the
// classes by their pairs (no more owners than classes with pairs).
int OwnersFor(int threads) { return threads <= 2 ? 1 : 4 * threads; }

// The owners of `classes` classes for the plan's threads.
ClassOwners OwnersOf(const PairPoints& points, const PointGrid* grid, const LagRule& rule,
                     const DirectionRule& directions, int32_t classes, int owners) {
  if (classes <= kBalancedClasses) {
    return ClassOwners::Balanced(SampleClassLoads(points, grid, rule, directions), owners);
  }
  int interleaved = 1;
  while (2 * interleaved <= owners) interleaved *= 2;
  return ClassOwners::Interleaved(interleaved, classes);
}

// Reports a run with nothing left to do as complete.
bool NothingToDo(int32_t n, const RunControl& control) {
  if (control.progress) control.progress(RunProgress{1.0, AllPairsOf(n), AllPairsOf(n), 0});
  return true;
}

// The run of both faces: without directions (count 0) over K classes, with
// them over D x K.
bool Accumulate(const PairPoints& points, const LagRule& rule, const DirectionRule& directions,
                const PairSums& out, const RunControl& control, PairPath path) {
  const int32_t n = points.count;
  if (out.anyPairClassed != nullptr) *out.anyPairClassed = false;
  if (n < 2) return NothingToDo(n, control);
  // Pairs at or beyond the maximum distance get no class.
  if (!(rule.maxDistance > 0)) return NothingToDo(n, control);

  // Without the memory for the grid, every pair is visited.
  PointGrid grid;
  bool useGrid = false;
  try {
    const bool compact = path == PairPath::kCompactGrid;
    if (path != PairPath::kAllPairs && grid.Plan(points, rule.maxDistance, compact)) {
      useGrid = path == PairPath::kGrid || compact ||
                static_cast<double>(grid.examinedPairs()) <
                    kGridShare * static_cast<double>(AllPairsOf(n));
      if (useGrid) grid.Fill(points);
    }
    if (!useGrid) grid = PointGrid();  // the plan's cell arrays are not needed
  } catch (const std::bad_alloc&) {
    useGrid = false;
    grid = PointGrid();
    if (control.gridFallback) control.gridFallback();
  }

  ThreadPlan plan;
  plan.points = n;
  plan.totalWork = useGrid ? grid.examinedPairs() : AllPairsOf(n);
  plan.threads = control.threads;
  if (plan.threads <= 0) plan.threads = plan.totalWork < kThreadedMinWork ? 1 : RunThreads(0);
  const bool missing = out.valuePairs != nullptr;
  const bool directional = directions.count > 0;
  const int32_t classes = directional ? directions.count * rule.classes : rule.classes;
  // The all-pairs loop keeps a block's pairs for its owners by class up to
  // kBalancedClasses classes (and any number with directions); the grid
  // lists its rows' pairs by class up to kMaxMaskedClasses classes, where
  // its rows are long enough, and otherwise gives them to one owner.
  const bool listed = useGrid || directional;
  const bool shareable =
      (!listed || plan.threads >= kMinListedSharingThreads) &&
      (useGrid ? classes <= kMaxMaskedClasses &&
                     grid.examinedPairs() / n >= kSharedGridPairsPerClass * classes
               : directional || classes <= kBalancedClasses);
  if (listed && !shareable) plan.threads = std::min(plan.threads, kOneOwnerListedThreads);
  plan.slots = SlotsFor(plan.threads);
  OwnerSums ownerSums;
  if (OwnersFor(plan.threads) > 1 && shareable) {
    try {
      const ClassOwners owners = OwnersOf(points, useGrid ? &grid : nullptr, rule, directions,
                                          classes, OwnersFor(plan.threads));
      if (owners.count() > 1 && ownerSums.Allocate(owners, classes, points.lanes, missing)) {
        plan.owners = owners.count();
      }
    } catch (const std::bad_alloc&) {
      // One owner, which needs no sample.
    }
  }

  // A single owner adds straight to `out`, the pairs with values missing
  // counted by pattern in an array of the kernel's own.
  ClassSums sums{out.counts, out.sums, nullptr};
  ZeroedBuffer<int64_t> patterns;
  const int64_t slots = int64_t{classes} + NoClassSlots(classes);
  if (missing && plan.owners == 1) {
    if (!patterns.Allocate(slots * PatternsPerClass(points.lanes))) throw std::bad_alloc();
    sums.patterns = patterns.get();
  }

  // A directional block holds up to D entries per pair, so it covers fewer pairs.
  // Several owners each take every block: larger ones cost them fewer hand-overs.
  // The grid's shared blocks keep their pairs' lists for the owners, the
  // memory of every buffer, so they stay at the size of a one-owner block.
  const bool largeBlocks = plan.owners > 1 && !useGrid;
  const int64_t maxBlockWork =
      std::max(kMinBlockWork,
               (largeBlocks ? kMaxSharedBlockWork : kMaxBlockWork) / std::max(1, directions.count));
  const int64_t blockWork =
      std::clamp(plan.totalWork / (plan.threads * kBlocksPerThread), kMinBlockWork, maxBlockWork);
  const OwnerSums* owners = plan.owners > 1 ? &ownerSums : nullptr;
  bool complete;
  bool anyPairClassed = false;
  if (useGrid) {
    GridWork work(grid, points, rule, plan, blockWork, owners, sums, directions);
    complete = RunPairThreads(work, plan, control);
    anyPairClassed = directional && work.AnyPairClassed();
  } else if (directional) {
    AllPairsByDirection work(points, rule, directions, plan, blockWork, owners, sums);
    complete = RunPairThreads(work, plan, control);
    anyPairClassed = work.AnyPairClassed();
  } else if (plan.owners > 1) {
    AllPairsToOwners work(points, rule, ownerSums, plan, blockWork);
    complete = RunPairThreads(work, plan, control);
  } else {
    AllPairsWork work(points, rule, sums, blockWork, plan.slots);
    complete = RunPairThreads(work, plan, control);
  }
  if (!complete) return false;
  if (out.anyPairClassed != nullptr) *out.anyPairClassed = anyPairClassed;
  if (plan.owners > 1) {
    ownerSums.HandOver(out);
  } else if (sums.patterns != nullptr) {
    SettlePatterns(sums.patterns, slots, points.lanes, out.counts, out.valuePairs);
  }
  return true;
}

}  // namespace

bool AccumulatePairs(const PairPoints& points, const LagRule& rule, const PairSums& out,
                     const RunControl& control, PairPath path) {
  return Accumulate(points, rule, DirectionRule{}, out, control, path);
}

bool AccumulateDirectionalPairs(const PairPoints& points, const LagRule& rule,
                                const DirectionRule& directions, const PairSums& out,
                                const RunControl& control, PairPath path) {
  return Accumulate(points, rule, directions, out, control, path);
}
