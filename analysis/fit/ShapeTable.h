// A structure's shape f(x) (NestedModel.h's TermShape) read from a table over
// ln x with cubic (Catmull-Rom) interpolation, for the kinds whose shape is
// dear to evaluate (Mat and Ste, a Bessel function each time) where many
// values of one term are wanted: a search over a grid of ranges, a
// likelihood over many pairs of points. Between the nodes the error is of
// the order of the cube of their spacing in ln x (below 3e-7 at 64 nodes a
// unit, below 2e-8 at 164); outside the table the shape is worked out
// directly.
#pragma once

#include <vector>

#include "analysis/fit/NestedModel.h"

class ShapeTable {
 public:
  // The shape of `term` (its kind and smoothness) from x = lowX to highX,
  // 0 < lowX < highX, with `nodesPerUnit` nodes per unit of ln x.
  ShapeTable(const ModelTerm& term, double lowX, double highX, int nodesPerUnit);

  double operator()(double x) const;

 private:
  ModelTerm term_;
  double lowLog_ = 0;
  double step_ = 1;
  std::vector<double> nodes_;
};

// Whether the kind's shape is dear enough to be read from a table.
bool IsDearShape(TermKind kind);
