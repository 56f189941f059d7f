#include "analysis/map/SemivariogramMap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "analysis/input/RunThreads.h"
#include "analysis/map/MapCandidates.h"
#include "analysis/map/MapCellSums.h"
#include "analysis/map/MapNeighbours.h"
#include "analysis/map/OrderedPipeline.h"
#include "platform/base/SystemMemory.h"

namespace {

// Candidates per block of points: enough work to outweigh handing a block
// between threads, little enough for its buffers to stay in a cache.
constexpr int64_t kBlockCandidates = 1 << 14;
// Progress is reported at most this often.
constexpr std::chrono::milliseconds kReportEvery(100);

// An array that grows without writing its new elements, for a loop that
// writes each slot before it counts it.
template <typename T>
class GrowingArray {
 public:
  // Makes room for `count` elements; the elements held stay.
  void Reserve(size_t count) {
    if (count <= capacity_) return;
    const size_t capacity = std::max(count, 2 * capacity_);
    std::unique_ptr<T[]> data(new T[capacity]);
    std::copy(data_.get(), data_.get() + capacity_, data.get());
    data_ = std::move(data);
    capacity_ = capacity;
  }
  T* data() const { return data_.get(); }

 private:
  std::unique_ptr<T[]> data_;
  size_t capacity_ = 0;
};

// One block's pairs in the map, in pair order: the cells they fall into,
// the places of their partners, and per point of the block where its pairs
// end. Adding them up works out their squared differences (AddPairs):
// reading the partners' values then costs less than writing the squares
// here and reading them back.
struct BlockPairs {
  GrowingArray<int32_t> pairCells;
  GrowingArray<int32_t> partners;
  std::vector<size_t> ends;
  GrowingArray<int32_t> cells;  // scratch: the cell of each candidate of a point
};

template <typename T>
T* ZeroedArray(int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(std::max<int64_t>(count, 1)), sizeof(T)));
}

// The first point of each block and one past the last point: blocks of
// consecutive points with about kBlockCandidates candidates each.
std::vector<int32_t> BlockStarts(const MapNeighbours& neighbours, int32_t n) {
  std::vector<int32_t> starts = {0};
  int64_t candidates = 0;
  for (int32_t i = 0; i < n; ++i) {
    candidates += neighbours.Count(i);
    if (candidates >= kBlockCandidates && i + 1 < n) {
      starts.push_back(i + 1);
      candidates = 0;
    }
  }
  starts.push_back(n);
  return starts;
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
    // The values of the point at `place`.
    auto valuesAt = [&](int32_t place) { return records.data() + size_t(place) * stride + 2; };
    const std::vector<int32_t> starts = BlockStarts(neighbours, n);
    const int64_t blocks = static_cast<int64_t>(starts.size()) - 1;
    int threads = RunThreads(control.threads);
    threads = static_cast<int>(std::clamp<int64_t>(threads, 1, blocks));
    std::vector<BlockPairs> slots(static_cast<size_t>(OrderedSlots(threads)));

    int64_t candidatesTotal = 0;
    for (int32_t i = 0; i < n; ++i) candidatesTotal += neighbours.Count(i);
    int64_t candidatesDone = 0;
    int64_t examined = 0;  // ordered pairs tested against the map
    const int64_t pairsTotal = int64_t{n} * (n - 1) / 2;
    // The first block reports at once.
    auto lastReport = std::chrono::steady_clock::now() - kReportEvery;
    auto report = [&](bool last) {
      if (!control.progress) return;
      const auto now = std::chrono::steady_clock::now();
      if (!last && now - lastReport < kReportEvery) return;
      lastReport = now;
      RunProgress progress;
      progress.share = last ? 1.0
                            : static_cast<double>(candidatesDone) /
                                  static_cast<double>(std::max<int64_t>(candidatesTotal, 1));
      progress.pairsTotal = pairsTotal;
      progress.pairsDone =
          last ? pairsTotal
               : static_cast<int64_t>(progress.share * static_cast<double>(pairsTotal));
      progress.pairsExamined = examined / 2;
      control.progress(progress);
    };

    const auto addPairs = AddPairsFor(properties);
    OrderedSteps steps;
    steps.prepare = [&](int64_t b, int slot) {
      BlockPairs& block = slots[slot];
      block.ends.clear();
      size_t kept = 0;
      for (int32_t i = starts[b]; i < starts[b + 1]; ++i) {
        const int64_t count = neighbours.Count(i);
        const int32_t* candidates = neighbours.begin(i);
        block.cells.Reserve(static_cast<size_t>(count));
        CellsOfCandidates(layout, neighbours.place(i), candidates, count, records.data(),
                          static_cast<int64_t>(stride), block.cells.data());
        block.pairCells.Reserve(kept + static_cast<size_t>(count));
        block.partners.Reserve(kept + static_cast<size_t>(count));
        kept += static_cast<size_t>(KeepPairsInMap(block.cells.data(), candidates, count,
                                                   block.pairCells.data() + kept,
                                                   block.partners.data() + kept));
        block.ends.push_back(kept);
      }
    };
    int64_t* counts = result.counts_.get();
    int64_t* pairs = result.pairs_.get();
    double* sums = result.sums_.get();
    steps.consume = [&](int64_t b, int slot) {
      const BlockPairs& block = slots[slot];
      size_t k = 0;
      for (int32_t i = starts[b]; i < starts[b + 1]; ++i) {
        const size_t end = block.ends[static_cast<size_t>(i - starts[b])];
        addPairs(valuesAt(neighbours.place(i)), records.data() + 2, stride, block.pairCells.data(),
                 block.partners.data(), k, end, properties, sums, counts, pairs);
        k = end;
        candidatesDone += neighbours.Count(i);
        examined += neighbours.Count(i) - 1;
      }
      report(false);
    };
    if (!RunOrdered(blocks, threads, steps, control.cancel)) return MapStatus::kCancelled;
    report(true);
  } catch (const std::bad_alloc&) {
    return MapStatus::kOutOfMemory;
  }
  map = std::move(result);
  return MapStatus::kOk;
}
