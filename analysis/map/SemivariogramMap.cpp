#include "analysis/map/SemivariogramMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

#include "analysis/input/RunThreads.h"
#include "analysis/kernel/PairThreads.h"
#include "analysis/map/MapNeighbours.h"
#include "analysis/map/MapPairWork.h"
#include "platform/base/SystemMemory.h"

namespace {

// Candidates per block of points: enough work to outweigh handing a block
// between threads, little enough for its pairs to stay in a cache; with
// several owners, each taking every block, more.
constexpr int64_t kBlockCandidates = 1 << 14;
constexpr int64_t kSharedBlockCandidates = 1 << 17;
constexpr int64_t kThreadedMinWork = 1 << 20;
// Maps of up to this many cells have owners with arrays of their own,
// padded so that no two share a cache line.
constexpr int32_t kMaxOwnedMapCells = 1 << 16;
constexpr int64_t kLinePad = 64 / sizeof(double);
// Sharing the cells among owners, each sorting a row's pairs by owner,
// costs about three times the processor time of one owner, which two threads
// keep busy: it is only faster from this many threads on. Below, one owner
// on two threads.
constexpr int kMinSharingThreads = 6;
constexpr int kOneOwnerThreads = 2;
// Owners of the cells: one below kMinSharingThreads; from there on two per
// thread, sharing the cells in ranges.
int MapOwnersFor(int threads) {
  return threads < kMinSharingThreads ? 1 : std::min(kMaxMapOwners, 2 * threads);
}

template <typename T>
T* ZeroedArray(int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(std::max<int64_t>(count, 1)), sizeof(T)));
}

}  // namespace

void SemivariogramMap::Free::operator()(void* memory) const { std::free(memory); }

double SemivariogramMap::Semivariance(int32_t cell, int32_t p) const {
  const int64_t pairs = Pairs(cell, p);
  return pairs != 0 ? Sum(cell, p) / (2.0 * static_cast<double>(pairs)) : std::nan("");
}

MapStatus MapLayoutOf(const LagRule& rule, MapLayout* layout, double* cellsPerAxis) {
  const double cells = MapCellsPerAxis(rule.interval, rule.maxDistance);
  if (cellsPerAxis != nullptr) *cellsPerAxis = cells;
  if (!(cells <= kMaxMapCellsPerAxis)) return MapStatus::kTooLarge;
  *layout = MapLayout(rule.interval, rule.maxDistance);
  return MapStatus::kOk;
}

MapStatus ComputeSemivariogramMap(const RunPoints& points, const LagRule& rule,
                                  SemivariogramMap& map, const RunControl& control) {
  map = SemivariogramMap();
  MapLayout layout;
  if (MapLayoutOf(rule, &layout) != MapStatus::kOk) return MapStatus::kTooLarge;
  const int32_t n = points.count();
  const int32_t properties = points.properties();
  const bool missing = points.missingValues;
  const int64_t entries = int64_t{layout.cells()} * properties;
  // Arrays larger than the machine's memory are refused before they are
  // allocated: calloc may hand them out and fail only once they are touched.
  const double bytes =
      static_cast<double>(layout.cells()) * (missing ? properties * 16.0 : 8.0 + properties * 8.0);
  const double memory = PhysicalMemoryBytes();
  if (memory > 0 && bytes > memory) return MapStatus::kOutOfMemory;

  SemivariogramMap result;
  result.layout_ = layout;
  result.names_ = points.names;
  result.sums_.reset(ZeroedArray<double>(entries));
  if (missing) {
    result.pairs_.reset(ZeroedArray<int64_t>(entries));
  } else {
    result.counts_.reset(ZeroedArray<int64_t>(layout.cells()));
  }
  if (!result.sums_ || (missing ? !result.pairs_ : !result.counts_)) return MapStatus::kOutOfMemory;

  try {
    const MapNeighbours neighbours(points.x, points.y, layout.reach());
    // Per place in the neighbours' order, the point's record: x, y and its
    // values, so that a partner's coordinates and values share cache lines.
    const std::vector<int32_t>& order = neighbours.order();
    const size_t stride = 2 + static_cast<size_t>(properties);
    std::vector<double> records(order.size() * stride);
    for (size_t place = 0; place < order.size(); ++place) {
      double* record = records.data() + place * stride;
      record[0] = points.x[order[place]];
      record[1] = points.y[order[place]];
      for (int32_t p = 0; p < properties; ++p) record[2 + p] = points.values[p][order[place]];
    }
    const MapRecords mapRecords{records.data(), static_cast<int64_t>(stride), properties};
    int64_t candidatesTotal = 0;
    for (int32_t i = 0; i < n; ++i) candidatesTotal += neighbours.Count(i);
    ThreadPlan plan;
    plan.points = n;
    plan.rows = n;
    plan.totalWork = candidatesTotal;
    // Below kThreadedMinWork candidates a helper thread costs more than it
    // saves, unless threads were asked for; never more threads than blocks.
    plan.threads = control.threads <= 0 && candidatesTotal < kThreadedMinWork
                       ? 1
                       : std::max(1, RunThreads(control.threads));
    plan.threads =
        static_cast<int>(std::min<int64_t>(plan.threads, 1 + candidatesTotal / kBlockCandidates));
    if (plan.threads < kMinSharingThreads) plan.threads = std::min(plan.threads, kOneOwnerThreads);
    const std::vector<int32_t> ownerStarts =
        MapOwnerRanges(neighbours, layout, mapRecords, MapOwnersFor(plan.threads));
    plan.owners = static_cast<int>(ownerStarts.size()) - 1;
    plan.slots = SlotsFor(plan.threads);
    // Owners of a small map add to arrays of their own, copied in at the
    // end; those of a large one to the map's, where the few cache lines
    // that two owners share cost little.
    const MapSums whole{result.sums_.get(), result.counts_.get(), result.pairs_.get()};
    std::vector<MapSums> sums(static_cast<size_t>(plan.owners), whole);
    const bool ownRanges = plan.owners > 1 && layout.cells() <= kMaxOwnedMapCells;
    std::vector<std::unique_ptr<void, SemivariogramMap::Free>> owned;
    // An owner's array with a cache line unused on either side.
    auto ownArray = [&](auto* type, int64_t count) {
      using T = std::remove_pointer_t<decltype(type)>;
      T* base = ZeroedArray<T>(count + 2 * kLinePad);
      owned.emplace_back(base);
      return base != nullptr ? base + kLinePad : nullptr;
    };
    if (ownRanges) {
      for (int g = 0; g < plan.owners; ++g) {
        const int64_t cells = ownerStarts[g + 1] - ownerStarts[g];
        MapSums& mine = sums[static_cast<size_t>(g)];
        mine.sums = ownArray(static_cast<double*>(nullptr), cells * properties);
        if (missing) {
          mine.pairs = ownArray(static_cast<int64_t*>(nullptr), cells * properties);
        } else {
          mine.counts = ownArray(static_cast<int64_t*>(nullptr), cells);
        }
        if (!mine.sums || (missing ? !mine.pairs : !mine.counts)) return MapStatus::kOutOfMemory;
      }
    }
    MapPairWork work(neighbours, layout, mapRecords, ownerStarts, plan,
                     plan.owners > 1 ? kSharedBlockCandidates : kBlockCandidates, sums, ownRanges);
    if (!RunPairThreads(work, plan, control)) return MapStatus::kCancelled;
    for (int g = 0; ownRanges && g < plan.owners; ++g) {
      const MapSums& mine = sums[static_cast<size_t>(g)];
      const int64_t first = ownerStarts[g];
      const int64_t cells = ownerStarts[g + 1] - first;
      std::copy_n(mine.sums, cells * properties, whole.sums + first * properties);
      if (missing) {
        std::copy_n(mine.pairs, cells * properties, whole.pairs + first * properties);
      } else {
        std::copy_n(mine.counts, cells, whole.counts + first);
      }
    }
  } catch (const std::bad_alloc&) {
    return MapStatus::kOutOfMemory;
  }
  map = std::move(result);
  return MapStatus::kOk;
}
