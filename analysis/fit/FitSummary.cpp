#include "analysis/fit/FitSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The scan for the practical range steps by this factor from a millionth
// of the longest range to a million times it, then bisects.
constexpr double kScanStep = 1.01;
constexpr double kScanSpan = 1e6;
constexpr double kPracticalShare = 0.95;

}  // namespace

const char* TermKindLongName(TermKind kind) {
  switch (kind) {
    case TermKind::kNugget:
      return "nugget";
    case TermKind::kSpherical:
      return "spherical";
    case TermKind::kExponential:
      return "exponential";
    case TermKind::kGaussian:
      return "gaussian";
    case TermKind::kMatern:
      return "matern";
    case TermKind::kStein:
      return "stein";
    case TermKind::kPower:
      return "power";
    case TermKind::kHole:
      return "hole";
  }
  return "";
}

double NestedPracticalRange(const NestedModel& model) {
  if (!HasSill(model)) return std::numeric_limits<double>::quiet_NaN();
  // A structure whose partial sill came out 0 adds nothing, whatever its
  // range; where all did, the model is flat and its range is the longest.
  double nugget = 0, rise = 0, longest = 0, longestOfAll = 0;
  bool sphericalOnly = true;
  for (const ModelTerm& term : model.terms) {
    if (term.kind == TermKind::kNugget) {
      nugget += term.partialSill;
      continue;
    }
    longestOfAll = std::max(longestOfAll, term.range);
    if (!(term.partialSill > 0)) continue;
    rise += term.partialSill;
    longest = std::max(longest, term.range);
    sphericalOnly = sphericalOnly && term.kind == TermKind::kSpherical;
  }
  if (!(rise > 0)) return longestOfAll;
  if (sphericalOnly || !(longest > 0)) return longest;
  const double target = nugget + kPracticalShare * rise;
  double below = longest / kScanSpan;
  if (NestedValueAt(model, below) >= target) return below;
  double above = below;
  while (above < longest * kScanSpan) {
    above = below * kScanStep;
    if (NestedValueAt(model, above) >= target) break;
    below = above;
  }
  if (NestedValueAt(model, above) < target) return std::numeric_limits<double>::infinity();
  while (above - below > 1e-12 * above) {
    const double middle = below + (above - below) / 2;
    (NestedValueAt(model, middle) >= target ? above : below) = middle;
  }
  return above;
}

FitSummary SummariseFit(const VariogramFit& fit) {
  FitSummary summary;
  if (fit.simple) {
    const VariogramModel& m = fit.model;
    summary = {ModelName(m.kind), m.nugget, m.partialSill, m.range, PracticalRange(m)};
    return summary;
  }
  // The longest range of a structure that takes part (partial sill above
  // 0), or of any where none does.
  double longest = 0, longestOfAll = 0, exponent = 0;
  for (const ModelTerm& term : fit.nested.terms) {
    if (term.kind == TermKind::kNugget) {
      summary.nugget += term.partialSill;
      continue;
    }
    if (!summary.model.empty()) summary.model += '+';
    summary.model += TermKindLongName(term.kind);
    summary.partialSill += term.partialSill;
    if (term.kind == TermKind::kPower) {
      exponent = term.range;
    } else {
      longestOfAll = std::max(longestOfAll, term.range);
      if (term.partialSill > 0) longest = std::max(longest, term.range);
    }
  }
  if (!(longest > 0)) longest = longestOfAll;
  summary.range = longest > 0 ? longest : exponent;
  summary.practicalRange = NestedPracticalRange(fit.nested);
  return summary;
}
