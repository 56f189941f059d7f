/*
 * Samples a term's shape once at even steps of ln x, then answers lookups from four neighbouring
 * nodes or by direct evaluation.
 */
#include "analysis/fit/ShapeTable.h"

#include <algorithm>
#include <cmath>

ShapeTable::ShapeTable(const ModelTerm& term, double lowX, double highX, int nodesPerUnit)
    : term_(term), lowLog_(std::log(lowX)), step_(1.0 / std::max(1, nodesPerUnit)) {
  // One node more on each side for the interpolation's four.
  const int count = 3 + static_cast<int>(std::ceil((std::log(highX) - lowLog_) / step_));
  // Puts lowX at position 1, so a lookup there still has a node below it.
  lowLog_ -= step_;
  nodes_.resize(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i] = TermShape(term_, std::exp(lowLog_ + static_cast<double>(i) * step_));
  }
}

double ShapeTable::operator()(double x) const {
  const double position = (std::log(x) - lowLog_) / step_;
  // Negated so that a NaN position also takes the direct path; with 10 nodes, positions from 1 to
  // just under 8 keep i + 2 within 9.
  if (!(position >= 1) || !(position < static_cast<double>(nodes_.size()) - 2)) {
    return TermShape(term_, x);
  }
  const size_t i = static_cast<size_t>(position);
  const double f = position - static_cast<double>(i);
  const double p0 = nodes_[i - 1], p1 = nodes_[i], p2 = nodes_[i + 1], p3 = nodes_[i + 2];
  // Gives p1 at f = 0 and p2 at f = 1, so neighbouring intervals meet without a jump.
  return p1 +
         0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
}

bool IsDearShape(TermKind kind) { return kind == TermKind::kMatern || kind == TermKind::kStein; }
