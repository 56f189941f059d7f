/*
 * Finds the points nearest to a place by sorting all points once into square grid cells and then
 * reading only the cells that can matter. The constructor builds the grid, and the searches after
 * it are const and write only to buffers the caller passes and to locals. Nearest and NearestTo
 * share a search that widens ring by ring and keeps its best in a heap. NearestPerQuadrant and
 * CountWithin instead walk the block of cells covering the radius. Candidates are ordered as pairs
 * of squared distance and index, which settles ties by the lower index.
 */
#include "analysis/kriging/NeighbourSearch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Affects how many cells and points a search reads, not which points it finds, since the stopping
// rules work from cellSize_.
constexpr double kPointsPerCell = 2;

using Entry = std::pair<double, int32_t>;

// Keeps the `wanted` smallest entries in the max-heap `heap`.
inline void Offer(std::vector<Entry>& heap, size_t wanted, const Entry& entry) {
  // `wanted` must be at least 1: with 0 the heap stays empty and front() would be undefined. Both
  // callers check this first.
  if (heap.size() < wanted) {
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end());
  } else if (entry < heap.front()) {
    // The front is the farthest entry kept, so it is the one to give up. pop_heap moves it to the
    // back, where it is overwritten.
    std::pop_heap(heap.begin(), heap.end());
    heap.back() = entry;
    std::push_heap(heap.begin(), heap.end());
  }
}

}  // namespace

NeighbourSearch::NeighbourSearch(const std::vector<double>& x, const std::vector<double>& y)
    : x_(x), y_(y) {
  const size_t n = x_.size();
  if (n == 0) {
    // One cell with an empty range, matching the default 1 by 1 grid.
    cellStart_.assign(2, 0);
    return;
  }
  const auto [minX, maxX] = std::minmax_element(x_.begin(), x_.end());
  const auto [minY, maxY] = std::minmax_element(y_.begin(), y_.end());
  minX_ = *minX;
  minY_ = *minY;
  const double width = *maxX - minX_;
  const double height = *maxY - minY_;
  // Cells of about kPointsPerCell points over the extent's area; points on
  // a line have no area and get cells along its length.
  const double perCell = kPointsPerCell / static_cast<double>(n);
  // 100 points over 100 by 50 give perCell 0.02 and max(sqrt(5000 * 0.02), 100 * 0.02) = 10. With
  // height 0 the first term vanishes and the second gives cells of 2.
  cellSize_ = std::max(std::sqrt(width * height * perCell), std::max(width, height) * perCell);
  // The size is 0 when all points coincide, and can be infinite or NaN when the extent overflows;
  // any positive size then serves.
  if (!(cellSize_ > 0) || !std::isfinite(cellSize_)) cellSize_ = 1;
  // The extra cell holds the points at the maximum: width 100 with cells of 10 gives 11 columns,
  // and x = 100 falls in column 10. Capping at n keeps the conversion to an integer in range.
  cellsX_ = static_cast<int32_t>(std::min(width / cellSize_, static_cast<double>(n))) + 1;
  cellsY_ = static_cast<int32_t>(std::min(height / cellSize_, static_cast<double>(n))) + 1;

  const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_);
  std::vector<int32_t> cellOf(n);
  // A counting sort by cell. Counts go one slot up so that the running sum turns them into starts:
  // counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
  cellStart_.assign(cells + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    cellOf[i] = CellY(y_[i]) * cellsX_ + CellX(x_[i]);
    ++cellStart_[static_cast<size_t>(cellOf[i]) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellPoints_.resize(n);
  std::vector<int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  // Going through the points by rising index keeps each cell's entries ascending.
  for (size_t i = 0; i < n; ++i) {
    cellPoints_[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] =
        static_cast<int32_t>(i);
  }
  cellX_.resize(n);
  cellY_.resize(n);
  for (size_t e = 0; e < n; ++e) {
    cellX_[e] = x_[static_cast<size_t>(cellPoints_[e])];
    cellY_[e] = y_[static_cast<size_t>(cellPoints_[e])];
  }
}

int32_t NeighbourSearch::CellX(double x) const {
  const double cell = std::floor((x - minX_) / cellSize_);
  // Clamped while still a double, because converting an out-of-range value to an integer is
  // undefined. With cells of 10 from 0 and 11 columns, -30 gives 0 and 500 gives 10.
  return static_cast<int32_t>(std::clamp(cell, 0.0, static_cast<double>(cellsX_ - 1)));
}

int32_t NeighbourSearch::CellY(double y) const {
  const double cell = std::floor((y - minY_) / cellSize_);
  return static_cast<int32_t>(std::clamp(cell, 0.0, static_cast<double>(cellsY_ - 1)));
}

int NeighbourSearch::Quadrant(double dx, double dy) {
  // Which comparison is strict depends on the other coordinate's sign, which gives each half axis
  // to one side only. The place itself, (0, 0), yields qx = 1 and qy = 0, quadrant 2.
  const bool qx = dy < 0 ? dx > 0 : dx >= 0;
  const bool qy = dx < 0 ? dy >= 0 : dy > 0;
  return 2 * qx + qy;
}

void NeighbourSearch::Nearest(int32_t point, int count, std::vector<int32_t>& nearest,
                              Candidates& candidates) const {
  // The point is left out by index, not by distance, so another point at the same coordinates is
  // still found, at distance 0.
  Search(x_[static_cast<size_t>(point)], y_[static_cast<size_t>(point)], count, kNoRadius, point,
         nearest, candidates);
}

void NeighbourSearch::NearestTo(double x, double y, int count, double radius2,
                                std::vector<int32_t>& nearest, Candidates& candidates) const {
  Search(x, y, count, radius2, -1, nearest, candidates);
}

void NeighbourSearch::Search(double px, double py, int count, double radius2, int32_t exclude,
                             std::vector<int32_t>& nearest, Candidates& candidates) const {
  nearest.clear();
  candidates.clear();
  if (count <= 0 || x_.empty()) return;
  const size_t wanted = static_cast<size_t>(count);
  const int32_t cx = CellX(px);
  const int32_t cy = CellY(py);
  // `candidates` is a max-heap of (squared distance, index) holding the
  // nearest `wanted` seen so far.
  auto visit = [&](int32_t cellX, int32_t cellY) {
    const size_t cell =
        static_cast<size_t>(cellY) * static_cast<size_t>(cellsX_) + static_cast<size_t>(cellX);
    for (int32_t e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) {
      const double dx = cellX_[static_cast<size_t>(e)] - px;
      const double dy = cellY_[static_cast<size_t>(e)] - py;
      const double d2 = dx * dx + dy * dy;
      // Written as a negation so that a NaN distance is skipped too.
      if (!(d2 <= radius2)) continue;
      // Most points of the outer cells are farther than the farthest kept.
      if (candidates.size() == wanted && d2 > candidates.front().first) continue;
      // A point as far as the farthest kept still gets here, and replaces it if its index is
      // lower.
      const int32_t j = cellPoints_[static_cast<size_t>(e)];
      if (j != exclude) Offer(candidates, wanted, Entry(d2, j));
    }
  };
  // A place outside the grid searches from the cell it is clamped to, which
  // only moves it farther from the cells of every ring.
  const int32_t rings = std::max(cellsX_, cellsY_);
  for (int32_t ring = 0; ring <= rings; ++ring) {
    const int32_t x0 = cx - ring, x1 = cx + ring, y0 = cy - ring, y1 = cy + ring;
    for (int32_t cellY = std::max(y0, 0); cellY <= std::min(y1, cellsY_ - 1); ++cellY) {
      // The ring's first and last rows are read in full, the rows between only at their two ends,
      // so no cell is visited twice. In ring 0 both rows are the same one cell.
      if (cellY == y0 || cellY == y1) {
        for (int32_t cellX = std::max(x0, 0); cellX <= std::min(x1, cellsX_ - 1); ++cellX)
          visit(cellX, cellY);
      } else {
        if (x0 >= 0) visit(x0, cellY);
        if (x1 < cellsX_ && x1 != x0) visit(x1, cellY);
      }
    }
    // Every cell of the next ring lies at least `ring` cells away; the
    // margin covers the rounding of a place into its cell.
    const double reach = ring * cellSize_ * (1 - 1e-9);
    if (reach * reach > radius2) break;
    // Strictly less, since a point at exactly the kept distance but with a lower index may lie in
    // the next ring. With cells of 10, after ring 1 a farthest kept d^2 of 81 ends the search,
    // while 100 goes on.
    if (candidates.size() == wanted && candidates.front().first < reach * reach) break;
  }
  std::sort_heap(candidates.begin(), candidates.end());
  for (const auto& candidate : candidates) nearest.push_back(candidate.second);
}

template <typename Visit>
void NeighbourSearch::VisitWithin(double px, double py, double radius2, Visit visit) const {
  if (x_.empty()) return;
  // The margin covers the rounding of the square's corners into cells.
  const double reach = std::sqrt(radius2) * (1 + 1e-9) + cellSize_ * 1e-9;
  const int32_t x0 = CellX(px - reach), x1 = CellX(px + reach);
  const int32_t y0 = CellY(py - reach), y1 = CellY(py + reach);
  for (int32_t cellY = y0; cellY <= y1; ++cellY) {
    const size_t row = static_cast<size_t>(cellY) * static_cast<size_t>(cellsX_);
    // Cells of a row are adjacent in cellPoints_, so columns x0 to x1 form one run. With 11
    // columns, row 2 and columns 3 to 5, it goes from cellStart_[25] up to cellStart_[28].
    for (int32_t e = cellStart_[row + static_cast<size_t>(x0)];
         e < cellStart_[row + static_cast<size_t>(x1) + 1]; ++e) {
      const double dx = cellX_[static_cast<size_t>(e)] - px;
      const double dy = cellY_[static_cast<size_t>(e)] - py;
      const double d2 = dx * dx + dy * dy;
      // The block of cells reaches beyond the circle, so each point is still tested.
      if (d2 <= radius2) visit(cellPoints_[static_cast<size_t>(e)], dx, dy, d2);
    }
  }
}

int64_t NeighbourSearch::NearestPerQuadrant(double x, double y, int perQuadrant, double radius2,
                                            std::vector<int32_t>& nearest,
                                            Candidates& candidates) const {
  nearest.clear();
  candidates.clear();
  std::array<Candidates, 4> quadrants;
  // With perQuadrant 0 or less nothing is kept and the call only counts, which also keeps Offer
  // from an empty heap.
  const size_t wanted = perQuadrant > 0 ? static_cast<size_t>(perQuadrant) : 0;
  int64_t within = 0;
  VisitWithin(x, y, radius2, [&](int32_t j, double dx, double dy, double d2) {
    ++within;
    if (wanted > 0) Offer(quadrants[static_cast<size_t>(Quadrant(dx, dy))], wanted, Entry(d2, j));
  });
  for (const Candidates& quadrant : quadrants)
    candidates.insert(candidates.end(), quadrant.begin(), quadrant.end());
  // The four heaps are joined in heap order, so the whole needs a sort to be nearest first.
  std::sort(candidates.begin(), candidates.end());
  for (const auto& candidate : candidates) nearest.push_back(candidate.second);
  // Counts points beyond the quadrants' limits too, so it can exceed nearest.size().
  return within;
}

int64_t NeighbourSearch::CountWithin(double x, double y, double radius2) const {
  int64_t within = 0;
  VisitWithin(x, y, radius2, [&](int32_t, double, double, double) { ++within; });
  return within;
}
