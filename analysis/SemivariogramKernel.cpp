#include "analysis/SemivariogramKernel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/BlockEntries.h"
#include "analysis/GridScanner.h"
#include "analysis/OwnerSums.h"
#include "analysis/PairAccumulation.h"
#include "analysis/PairBlocks.h"
#include "analysis/PairClasses.h"
#include "analysis/PointGrid.h"

int32_t NoClassSlots(int32_t classes) { return classes <= INT32_MAX - 16 ? 16 : 1; }

namespace {

// The work of a block: pairs for the all-pairs loop, pairs looked at for the
// grid. Large enough that handing a block over costs little, small enough
// that a block's classes stay in cache; smaller runs get smaller blocks, at
// least 16 per thread, so that the threads share them evenly.
constexpr int64_t kMaxBlockWork = int64_t{1} << 16;
constexpr int64_t kMinBlockWork = int64_t{1} << 12;
constexpr int64_t kBlocksPerThread = 16;
// Below this much work a helper thread costs more than it saves.
constexpr int64_t kThreadedMinWork = int64_t{1} << 20;
// A pair the grid looks at costs up to about twice a pair of the all-pairs
// loop (its partner's values come from anywhere in memory), so the grid is
// taken when it looks at less than a third of the pairs: then it is clearly
// faster, and the default parameters, with nearly every pair in reach, keep
// the all-pairs loop.
constexpr double kGridShare = 1.0 / 3;

int64_t RowPairs(int32_t n, int32_t i) { return n - 1 - i; }

int64_t AllPairsOf(int32_t n) { return int64_t{n} * (n - 1) / 2; }

PointValues ValuesOf(const PairPoints& points) {
  PointValues values;
  values.values = points.values;
  values.present = points.present;
  values.lanes = points.lanes;
  return values;
}

// Every pair, all classes in one owner: a block's classes are one array in
// pair order, read back in the same order.
class AllPairsWork : public PairBlockWork {
 public:
  AllPairsWork(const PairPoints& points, const LagRule& rule, const ClassSums& sums,
               int64_t blockWork, int slots)
      : points_(points), rule_(rule), blockWork_(blockWork), sums_(sums) {
    // A block holds fewer than blockWork pairs before its last row.
    for (int slot = 0; slot < slots; ++slot) {
      classes_.emplace_back(new int32_t[static_cast<size_t>(blockWork + points.count)]);
    }
  }

  // Rows are added until the block holds blockWork pairs or the rows run out.
  int32_t BlockEnd(int32_t begin) override {
    int64_t pairs = 0;
    int32_t end = begin;
    while (end + 1 < points_.count && pairs < blockWork_) pairs += RowPairs(points_.count, end++);
    return end;
  }

  int64_t Classify(int, int slot, int32_t begin, int32_t end) override {
    int32_t* classes = classes_[static_cast<size_t>(slot)].get();
    for (int32_t i = begin; i < end; ++i) {
      classes += ClassifyRow(i, classes);
    }
    return PairsOfRows(points_.count, begin, end);
  }

  void Accumulate(int, int slot, int32_t begin, int32_t end) override {
    const int32_t* classes = classes_[static_cast<size_t>(slot)].get();
    for (int32_t i = begin; i < end; ++i) {
      AccumulateRow(ValuesOf(points_), points_.count, i, classes, sums_);
      classes += RowPairs(points_.count, i);
    }
  }

 protected:
  // The classes of the pairs (i, j > i) into classes[j - i - 1]; returns how many.
  int64_t ClassifyRow(int32_t i, int32_t* classes) const {
    const int32_t pairs = static_cast<int32_t>(RowPairs(points_.count, i));
    ClassifyPairs(points_.x[i], points_.y[i], points_.x + i + 1, points_.y + i + 1, pairs, rule_,
                  NoClassSlots(rule_.classes) - 1, classes);
    return pairs;
  }

  const PairPoints& points_;
  const LagRule& rule_;
  const int64_t blockWork_;

 private:
  ClassSums sums_;
  std::vector<std::unique_ptr<int32_t[]>> classes_;
};

// The pairs of each block handed to several owners of classes, as entries.
class OwnedBlocks {
 public:
  OwnedBlocks(int owners, int slots) {
    for (int slot = 0; slot < slots; ++slot) blocks_.emplace_back(owners);
  }
  BlockEntries& operator[](int slot) { return blocks_[static_cast<size_t>(slot)]; }

 private:
  std::vector<BlockEntries> blocks_;
};

// Every pair, the classes spread over several owners.
class AllPairsToOwners : public AllPairsWork {
 public:
  AllPairsToOwners(const PairPoints& points, const LagRule& rule, const OwnerSums& sums,
                   const PairBlockPlan& plan, int64_t blockWork)
      : AllPairsWork(points, rule, ClassSums{}, blockWork, 0),
        sums_(sums),
        blocks_(plan.owners, plan.slots),
        rowClasses_(static_cast<size_t>(plan.threads)),
        rowPairs_(static_cast<size_t>(plan.threads)) {}

  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override {
    std::vector<int32_t>& classes = rowClasses_[static_cast<size_t>(worker)];
    std::vector<PairEntry>& pairs = rowPairs_[static_cast<size_t>(worker)];
    classes.resize(static_cast<size_t>(points_.count));
    BlockEntries& block = blocks_[slot];
    block.Start(begin);
    for (int32_t i = begin; i < end; ++i) {
      const int64_t count = ClassifyRow(i, classes.data());
      pairs.clear();
      for (int32_t t = 0; t < count; ++t) {
        if (classes[static_cast<size_t>(t)] < rule_.classes) {
          pairs.push_back({i + 1 + t, classes[static_cast<size_t>(t)]});
        }
      }
      block.AddRow(pairs.data(), static_cast<int32_t>(pairs.size()));
    }
    return PairsOfRows(points_.count, begin, end);
  }

  void Accumulate(int owner, int slot, int32_t, int32_t) override {
    blocks_[slot].Accumulate(owner, ValuesOf(points_), ValuesOf(points_), sums_.Of(owner));
  }

 private:
  const OwnerSums& sums_;
  OwnedBlocks blocks_;
  std::vector<std::vector<int32_t>> rowClasses_;  // per worker
  std::vector<std::vector<PairEntry>> rowPairs_;  // per worker
};

// The pairs in neighbouring cells of a grid.
class GridWork : public PairBlockWork {
 public:
  GridWork(const PointGrid& grid, const PairPoints& points, const LagRule& rule,
           const PairBlockPlan& plan, int64_t blockWork, const OwnerSums* ownerSums,
           const ClassSums& sums)
      : grid_(grid),
        points_(points),
        rule_(rule),
        blockWork_(blockWork),
        ownerSums_(ownerSums),
        sums_(sums),
        blocks_(plan.owners, plan.slots),
        scanners_(static_cast<size_t>(plan.threads)) {
    const double rows = points.count - 1.0;
    const double pairs = 0.5 * points.count * rows;
    workPerPair_ = static_cast<double>(grid.ExaminedPairs()) / pairs;
    workPerRow_ = static_cast<double>(grid.ExaminedPairs()) / rows;
  }

  // The work of a row is not known before it is scanned. It is estimated
  // both as for points in random order (in proportion to the row's pairs)
  // and as for points in spatial order (the same for every row); the block
  // ends when either estimate reaches the block's work.
  int32_t BlockEnd(int32_t begin) override {
    double byPairs = 0;
    double byRows = 0;
    int32_t end = begin;
    const double blockWork = static_cast<double>(blockWork_);
    while (end + 1 < points_.count && byPairs < blockWork && byRows < blockWork) {
      byPairs += workPerPair_ * static_cast<double>(RowPairs(points_.count, end++));
      byRows += workPerRow_;
    }
    return end;
  }

  int64_t Classify(int worker, int slot, int32_t begin, int32_t end) override {
    std::unique_ptr<GridScanner>& scanner = scanners_[static_cast<size_t>(worker)];
    if (!scanner) scanner = std::make_unique<GridScanner>(grid_, points_, rule_);
    BlockEntries& block = blocks_[slot];
    block.Start(begin);
    int64_t examined = 0;
    for (int32_t i = begin; i < end; ++i) {
      const GridScanner::Row row = scanner->Scan(i);
      block.AddRow(row.pairs, row.count);
      examined += row.examined;
    }
    return examined;
  }

  void Accumulate(int owner, int slot, int32_t, int32_t) override {
    blocks_[slot].Accumulate(owner, ValuesOf(points_), grid_.Values(),
                             ownerSums_ != nullptr ? ownerSums_->Of(owner) : sums_);
  }

 private:
  const PointGrid& grid_;
  const PairPoints& points_;
  const LagRule& rule_;
  const int64_t blockWork_;
  const OwnerSums* ownerSums_;  // null: one owner, adding to sums_
  ClassSums sums_;
  OwnedBlocks blocks_;
  std::vector<std::unique_ptr<GridScanner>> scanners_;  // per worker, made on first use
  double workPerPair_ = 0;
  double workPerRow_ = 0;
};

int HardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// Owners of classes: one up to three threads, where a single owner keeps up
// with the others' classifying; then one per two threads, a power of two.
int OwnersFor(int threads) {
  int owners = 1;
  while (threads >= 4 * owners) owners *= 2;
  return owners;
}

// Reports a run with nothing left to do as complete.
bool NothingToDo(int32_t n, const RunControl& control) {
  if (control.progress) control.progress(RunProgress{1.0, AllPairsOf(n), AllPairsOf(n)});
  return true;
}

}  // namespace

bool AccumulatePairs(const PairPoints& points, const LagRule& rule, const PairSums& out,
                     const RunControl& control, PairPath path) {
  const int32_t n = points.count;
  if (n < 2) return NothingToDo(n, control);
  // Pairs at or beyond the maximum distance get no class.
  if (!(rule.maxDistance > 0)) return NothingToDo(n, control);

  // Without the memory for the grid, every pair is visited.
  PointGrid grid;
  bool useGrid = false;
  try {
    if (path != PairPath::AllPairs && grid.Plan(points, rule.maxDistance)) {
      useGrid = path == PairPath::Grid ||
                static_cast<double>(grid.ExaminedPairs()) < kGridShare * AllPairsOf(n);
      if (useGrid) grid.Fill(points);
    }
  } catch (const std::bad_alloc&) {
    useGrid = false;
    grid = PointGrid();
  }

  PairBlockPlan plan;
  plan.points = n;
  plan.totalWork = useGrid ? grid.ExaminedPairs() : AllPairsOf(n);
  plan.threads = control.threads;
  if (plan.threads <= 0) plan.threads = plan.totalWork < kThreadedMinWork ? 1 : HardwareThreads();
  plan.slots = plan.threads + 1;
  plan.owners = OwnersFor(plan.threads);
  const bool missing = out.valuePairs != nullptr;
  OwnerSums ownerSums;
  if (plan.owners > 1 && !ownerSums.Allocate(plan.owners, rule.classes, points.lanes, missing)) {
    plan.owners = 1;
  }

  // A single owner adds straight to `out`, the pairs with values missing
  // counted by pattern in an array of the kernel's own.
  ClassSums sums{out.counts, out.sums, nullptr};
  std::unique_ptr<int64_t[], decltype(&std::free)> patterns(nullptr, &std::free);
  const int64_t slots = int64_t{rule.classes} + NoClassSlots(rule.classes);
  if (missing && plan.owners == 1) {
    const int64_t entries = slots * (points.lanes / 4) * 16;
    patterns.reset(
        static_cast<int64_t*>(std::calloc(static_cast<size_t>(entries), sizeof(int64_t))));
    if (!patterns) throw std::bad_alloc();
    sums.patterns = patterns.get();
  }

  const int64_t blockWork =
      std::clamp(plan.totalWork / (plan.threads * kBlocksPerThread), kMinBlockWork, kMaxBlockWork);
  bool complete;
  if (useGrid) {
    GridWork work(grid, points, rule, plan, blockWork, plan.owners > 1 ? &ownerSums : nullptr,
                  sums);
    complete = RunPairBlocks(work, plan, control);
  } else if (plan.owners > 1) {
    AllPairsToOwners work(points, rule, ownerSums, plan, blockWork);
    complete = RunPairBlocks(work, plan, control);
  } else {
    AllPairsWork work(points, rule, sums, blockWork, plan.slots);
    complete = RunPairBlocks(work, plan, control);
  }
  if (!complete) return false;
  if (plan.owners > 1) {
    ownerSums.HandOver(out);
  } else if (sums.patterns != nullptr) {
    SettlePatterns(sums.patterns, slots, points.lanes, out.counts, out.valuePairs);
  }
  return true;
}
