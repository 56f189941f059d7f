#include "analysis/kernel/GridWork.h"

namespace {

}  // namespace

GridWork::GridWork(const PointGrid& grid, const PairPoints& points, const LagRule& rule,
                   const ThreadPlan& plan, int64_t blockWork, const OwnerSums* ownerSums,
                   const ClassSums& sums, const DirectionRule& directions)
    : grid_(grid),
      points_(points),
      rule_(rule),
      directions_(directions),
      blockWork_(blockWork),
      ownerSums_(ownerSums),
      sums_(sums),
      blocks_(ownerSums != nullptr ? ownerSums->owners() : OneOwner(), plan.slots),
      scanners_(static_cast<size_t>(plan.threads)) {
  const double rows = points.count - 1.0;
  const double pairs = 0.5 * points.count * rows;
  workPerPair_ = static_cast<double>(grid.examinedPairs()) / pairs;
  workPerRow_ = static_cast<double>(grid.examinedPairs()) / rows;
  // The owners add the pairs up: the classifying threads count them per
  // class where the classes are few.
  const int32_t classes = directions.count > 0 ? directions.count * rule.classes : rule.classes;
  if (points.present == nullptr && classes <= kCountedClasses) {
    for (int slot = 0; slot < plan.slots; ++slot) blocks_[slot].CountClasses(classes);
  }
}

// The work of a row is not known before it is scanned. It is estimated both
// as for points in random order (in proportion to the row's pairs) and as
// for points in spatial order (the same for every row); the block ends when
// either estimate reaches the block's work.
int32_t GridWork::BlockEnd(int32_t begin) {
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

namespace {

// A block takes each row's pairs where the scanner writes them.
class BlockRoom : public GridScanner::RowSpace {
 public:
  explicit BlockRoom(BlockEntries& block) : block_(block) {}
  PairEntry* Room(size_t entries) override { return block_.RoomForRow(entries); }

 private:
  BlockEntries& block_;
};

}  // namespace

int64_t GridWork::Classify(int worker, int slot, int32_t begin, int32_t end) {
  std::unique_ptr<GridScanner>& scanner = scanners_[static_cast<size_t>(worker)];
  if (!scanner) scanner = std::make_unique<GridScanner>(grid_, rule_, directions_);
  BlockEntries& block = blocks_[slot];
  block.Start(begin);
  int64_t examined = 0;
  BlockRoom room(block);
  for (int32_t i = begin; i < end; ++i) {
    const GridScanner::Row row = scanner->Scan(i, &room);
    block.AddWrittenRow(row.count);
    examined += row.examined;
  }
  return examined;
}

void GridWork::Accumulate(int owner, int slot, int32_t, int32_t) {
  // The rows' values, as their partners', are the grid's, in cell order.
  blocks_[slot].Accumulate(owner, grid_.Values(), grid_.Values(),
                           ownerSums_ != nullptr ? ownerSums_->Of(owner) : sums_,
                           grid_.positionOf());
}

bool GridWork::AnyPairClassed() const {
  for (const std::unique_ptr<GridScanner>& scanner : scanners_) {
    if (scanner && scanner->anyPairClassed()) return true;
  }
  return false;
}
