/*
 * Turns the candidate partners of a block of points into pairs grouped by the owner of their cell,
 * then adds each owner's pairs to its own sums. MapOwnerRanges cuts the cells into contiguous
 * ranges of similar load, and the constructor turns these into an owner lookup per cell. BlockEnd
 * chooses a run of points, Classify fills a slot's block for it, and Accumulate then reads that
 * block once per owner. Classify calls may overlap only with different workers and different
 * slots, since scratch belongs to a worker and the block to a slot.
 */
#include "analysis/map/MapPairWork.h"

#include <algorithm>

#include "analysis/map/MapCandidates.h"

namespace {

// Points whose pairs are sampled for the owners' loads.
constexpr int32_t kSampledPoints = 256;

// Grows `v` to at least `count` elements without shrinking it.
template <typename T>
void Room(std::vector<T>& v, size_t count) {
  // Doubling keeps repeated small growth cheap, and resizing preserves the pairs already stored by
  // earlier points of the block.
  if (v.size() < count) v.resize(std::max(count, 2 * v.size()));
}

}  // namespace

std::vector<int32_t> MapOwnerRanges(const MapNeighbours& neighbours, const MapLayout& layout,
                                    const MapRecords& records, int owners) {
  const int32_t cells = layout.cells();
  owners = std::max(1, std::min(owners, cells));
  if (owners == 1) return {0, cells};
  const int32_t n = static_cast<int32_t>(neighbours.order().size());
  std::vector<int64_t> loads(static_cast<size_t>(cells), 0);
  std::vector<int32_t> cellsOf;
  // The step rounds down, so the sample can exceed kSampledPoints: 511 points give step 1 and are
  // all sampled, 1000 give step 3 and 334 samples.
  const int32_t step = std::max(1, n / kSampledPoints);
  for (int32_t i = 0; i < n; i += step) {
    const int64_t count = neighbours.Count(i);
    cellsOf.resize(static_cast<size_t>(count));
    CellsOfCandidates(layout, neighbours.place(i), neighbours.begin(i), count, records.records,
                      records.stride, cellsOf.data());
    for (const int32_t cell : cellsOf) {
      if (cell >= 0) ++loads[static_cast<size_t>(cell)];
    }
  }
  // Each cell counts at least 1, so that cells the sample misses are shared too.
  int64_t total = 0;
  // The increment is stored back into `loads`, so the running sum below adds up to exactly
  // `total`.
  for (int64_t& load : loads) total += ++load;
  std::vector<int32_t> starts = {0};
  int64_t held = 0;
  for (int32_t cell = 0; cell < cells; ++cell) {
    held += loads[static_cast<size_t>(cell)];
    const int g = static_cast<int>(starts.size());
    // Cut where the owners so far hold their share, leaving every later
    // owner a cell of its own.
    if (g < owners && held * owners >= total * g && cells - (cell + 1) >= owners - g) {
      // With loads 1, 1, 4, 2 and two owners, the total is 8; after the third cell 6 * 2 >= 8 * 1
      // holds and one cell remains, so the starts become 0, 3, 4. A very heavy last cell can leave
      // fewer ranges than asked for, which is why the constructor takes the number of owners from
      // the vector's size.
      starts.push_back(cell + 1);
    }
  }
  starts.push_back(cells);
  return starts;
}

MapPairWork::MapPairWork(const MapNeighbours& neighbours, const MapLayout& layout,
                         const MapRecords& records, const std::vector<int32_t>& ownerStarts,
                         const ThreadPlan& plan, int64_t blockCandidates,
                         const std::vector<MapSums>& sums, bool ownRanges)
    : neighbours_(neighbours),
      layout_(layout),
      records_(records),
      owners_(static_cast<int>(ownerStarts.size()) - 1),
      blockCandidates_(blockCandidates),
      sums_(sums),
      addPairs_(AddPairsFor(records.properties)),
      blocks_(static_cast<size_t>(plan.slots)),
      scratch_(static_cast<size_t>(plan.threads)) {
  // With `ownRanges` an owner's cells are numbered from the start of its range: cell 103 of a
  // range starting at 100 is stored as 3. Otherwise the shift is 0 and cells keep their map
  // numbers, so `sums` must be laid out to match.
  cellShift_.assign(static_cast<size_t>(owners_), 0);
  if (ownRanges) std::copy_n(ownerStarts.begin(), owners_, cellShift_.begin());
  if (owners_ > 1) {
    ownerOfCell_.resize(static_cast<size_t>(layout.cells()));
    for (int g = 0; g < owners_; ++g) {
      std::fill(ownerOfCell_.begin() + ownerStarts[static_cast<size_t>(g)],
                ownerOfCell_.begin() + ownerStarts[static_cast<size_t>(g) + 1],
                static_cast<uint8_t>(g));
    }
  }
}

// The point that reaches the limit is still included: with a limit of 100 and 60 candidates per
// point, a block takes two points and 120 candidates. A positive limit thus always moves past
// `begin` while points remain.
int32_t MapPairWork::BlockEnd(int32_t begin) {
  const int32_t n = static_cast<int32_t>(neighbours_.order().size());
  int64_t candidates = 0;
  int32_t end = begin;
  while (end < n && candidates < blockCandidates_) candidates += neighbours_.Count(end++);
  return end;
}

// Returns the number of candidates tested, not of pairs kept. `block.ends` receives one entry per
// owner for each point, also for points without pairs, because Accumulate finds a point's entries
// by its position in the block.
int64_t MapPairWork::Classify(int worker, int slot, int32_t begin, int32_t end) {
  Block& block = blocks_[static_cast<size_t>(slot)];
  Scratch& scratch = scratch_[static_cast<size_t>(worker)];
  block.ends.clear();
  size_t kept = 0;
  int64_t candidatesDone = 0;
  for (int32_t i = begin; i < end; ++i) {
    const int64_t count = neighbours_.Count(i);
    const int32_t* candidates = neighbours_.begin(i);
    candidatesDone += count;
    const size_t room = static_cast<size_t>(count);
    Room(scratch.cells, room);
    CellsOfCandidates(layout_, neighbours_.place(i), candidates, count, records_.records,
                      records_.stride, scratch.cells.data());
    Room(block.pairCells, kept + room);
    Room(block.partners, kept + room);
    if (owners_ == 1) {
      kept += static_cast<size_t>(KeepPairsInMap(scratch.cells.data(), candidates, count,
                                                 block.pairCells.data() + kept,
                                                 block.partners.data() + kept));
      block.ends.push_back(kept);
      continue;
    }
    // The row's pairs in the map, then sorted by owner, each owner's in
    // their order.
    Room(scratch.keptCells, room);
    Room(scratch.keptPartners, room);
    const int64_t inMap = KeepPairsInMap(scratch.cells.data(), candidates, count,
                                         scratch.keptCells.data(), scratch.keptPartners.data());
    // A counting sort by owner. If 10 pairs are already kept and the new ones have owners 1, 0, 1,
    // 1, 0, the counts 2 and 3 become the starts 10 and 12, and placing the pairs moves these on
    // to 12 and 15. The array needs `owners_` to be at most kMaxMapOwners.
    size_t next[kMaxMapOwners] = {};
    for (int64_t t = 0; t < inMap; ++t) {
      ++next[ownerOfCell_[static_cast<size_t>(scratch.keptCells[static_cast<size_t>(t)])]];
    }
    size_t start = kept;
    for (int g = 0; g < owners_; ++g) {
      const size_t pairs = next[g];
      next[g] = start;
      start += pairs;
    }
    for (int64_t t = 0; t < inMap; ++t) {
      const int32_t cell = scratch.keptCells[static_cast<size_t>(t)];
      const int g = ownerOfCell_[static_cast<size_t>(cell)];
      const size_t at = next[g]++;
      block.pairCells[at] = cell - cellShift_[static_cast<size_t>(g)];
      block.partners[at] = scratch.keptPartners[static_cast<size_t>(t)];
    }
    // After the placing loop each `next[g]` stands one past owner g's last pair, so these are the
    // ends.
    block.ends.insert(block.ends.end(), next, next + owners_);
    kept = start;
  }
  return candidatesDone;
}

// Needs the same `begin` and `end` that Classify was given for this slot, since rows are counted
// from `begin`. It leaves the block unchanged, so several owners can read it at once.
void MapPairWork::Accumulate(int owner, int slot, int32_t begin, int32_t end) {
  const Block& block = blocks_[static_cast<size_t>(slot)];
  // The two coordinates come first in each record; the property values follow them.
  const double* values = records_.records + 2;
  const size_t stride = static_cast<size_t>(records_.stride);
  size_t rowStart = 0;
  for (int32_t i = begin; i < end; ++i) {
    const size_t r = static_cast<size_t>(i - begin);
    const size_t* ends = block.ends.data() + r * static_cast<size_t>(owners_);
    const size_t from = owner > 0 ? ends[owner - 1] : rowStart;
    const size_t to = ends[owner];
    if (to > from) {
      const double* vi = values + static_cast<size_t>(neighbours_.place(i)) * stride;
      const MapSums& sums = sums_[static_cast<size_t>(owner)];
      addPairs_(vi, values, stride, block.pairCells.data(), block.partners.data(), from, to,
                records_.properties, sums.sums, sums.counts, sums.pairs);
    }
    // The last owner's end closes this point's pairs, and owner 0's pairs of the next point start
    // there.
    rowStart = ends[owners_ - 1];
  }
}
