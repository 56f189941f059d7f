// The nearest points of a place, by planar distance, over a uniform grid of
// square cells holding about two points each: a search looks at rings of
// cells around the place's own until no farther cell can hold a nearer
// point. Cross-validation asks for the nearest other points of a point,
// kriging for the nearest points of a target, within a search radius and
// per quadrant. Among equally near points the lower index always comes
// first, so a choice never depends on the grid.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

class NeighbourSearch {
 public:
  // Points (x[i], y[i]) in metres, finite; x and y of equal length. The
  // search keeps its own copy of them.
  NeighbourSearch(const std::vector<double>& x, const std::vector<double>& y);

  // Working space of one search; one per thread.
  using Candidates = std::vector<std::pair<double, int32_t>>;

  static constexpr double kNoRadius = std::numeric_limits<double>::infinity();

  int32_t size() const { return static_cast<int32_t>(x_.size()); }

  // The `count` points other than `point` nearest to it into `nearest`,
  // nearest first. Fewer when there are fewer other points.
  void Nearest(int32_t point, int count, std::vector<int32_t>& nearest,
               Candidates& candidates) const;

  // The `count` points nearest to (x, y) among those with squared distance
  // d^2 <= `radius2` (kNoRadius: every point), nearest first; fewer when
  // fewer points lie that near.
  void NearestTo(double x, double y, int count, double radius2, std::vector<int32_t>& nearest,
                 Candidates& candidates) const;

  // In each quadrant around (x, y) (Quadrant) the `perQuadrant` nearest
  // points with d^2 <= `radius2` (finite), the four quadrants' together,
  // nearest first. Returns how many points lie within the radius in all.
  int64_t NearestPerQuadrant(double x, double y, int perQuadrant, double radius2,
                             std::vector<int32_t>& nearest, Candidates& candidates) const;

  // How many points lie at d^2 <= `radius2` (finite) from (x, y).
  int64_t CountWithin(double x, double y, double radius2) const;

  // The quadrant, 0 to 3, of a point at (dx, dy) from the place searched
  // from: qx = (dy < 0 ? dx > 0 : dx >= 0), qy = (dx < 0 ? dy >= 0 : dy > 0),
  // quadrant 2 qx + qy. A point on an axis falls in exactly one quadrant, and
  // the four quarter turns of a point fall in four different ones.
  static int Quadrant(double dx, double dy);

 private:
  int32_t CellX(double x) const;
  int32_t CellY(double y) const;
  // The ring search of Nearest and NearestTo; `exclude` is left out (-1:
  // none).
  void Search(double x, double y, int count, double radius2, int32_t exclude,
              std::vector<int32_t>& nearest, Candidates& candidates) const;
  // Calls visit(j, d2) for every point j whose cell meets the square of
  // half-side sqrt(radius2) around (x, y) and which lies within the radius.
  template <typename Visit>
  void VisitWithin(double x, double y, double radius2, Visit visit) const;

  std::vector<double> x_;
  std::vector<double> y_;
  double minX_ = 0;
  double minY_ = 0;
  double cellSize_ = 1;
  int32_t cellsX_ = 1;
  int32_t cellsY_ = 1;
  std::vector<int32_t> cellStart_;     // per cell its first entry in cellPoints_, then the end
  std::vector<int32_t> cellPoints_;    // point indices, cell by cell, ascending within a cell
  std::vector<double> cellX_, cellY_;  // their coordinates in the same order, read cell by cell
};
