/*
 * Samples a variogram model at increasing lags, maps each value to plot units and cuts every
 * straight piece to the plot's box. Pieces that meet inside the box are strung into one run, and a
 * cut or hidden piece ends it. The one-structure overload converts its model and takes the same
 * path.
 */
#include "plot/ModelCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// In box heights; keeps an infinite ordinate from turning the differences in Clip into infinity or
// NaN.
constexpr double kFar = 1e6;

// Cuts the segment a-b to the box [0, width] x [0, height] (Liang-Barsky);
// false when none of it lies inside.
bool Clip(CurvePoint& a, CurvePoint& b, double width, double height) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  // Point a + t(b - a) is inside edge i while t * p[i] <= q[i], for left, right, y = 0 and y =
  // height in turn.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x, width - a.x, a.y, height - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p enters across this edge and raises t0; a positive one leaves and lowers t1.
    // From x = -10 to 30 in a width of 20, t runs from 0.25 to 0.75.
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const CurvePoint start = a;
  a = {start.x + t0 * dx, start.y + t0 * dy};
  b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

}  // namespace

std::vector<std::vector<CurvePoint>> ModelCurve(const NestedModel& model, double variance,
                                                const ResultTable& table, const CPlotScale& scale,
                                                double width, double height) {
  std::vector<std::vector<CurvePoint>> runs;
  const double largest = table.Max(0);
  if (!(variance > 0) || !std::isfinite(variance) || !(scale.XRange() > 0) || !(largest > 0)) {
    return runs;
  }
  // The lags of the pieces' ends, with the spherical structures' corners.
  std::vector<double> lags;
  for (int i = 0; i <= kCurvePieces; ++i) lags.push_back(largest * i / kCurvePieces);
  double nugget = 0;
  for (const ModelTerm& term : model.terms) {
    if (term.kind == TermKind::kNugget) nugget += term.partialSill;
    if (term.kind == TermKind::kSpherical && term.range < largest) {
      // Inserting in order keeps the lags ascending, which the piece-by-piece walk relies on.
      lags.insert(std::upper_bound(lags.begin(), lags.end(), term.range), term.range);
    }
  }
  auto point = [&](double lag) {
    const double gamma = lag > 0 ? NestedValueAt(model, lag) : nugget;
    // Far outside the box either way is as good as infinitely far.
    const double y = std::clamp(scale.ValueY(gamma / variance), -kFar * height, kFar * height);
    return CurvePoint{scale.DistanceX(lag), y};
  };
  CurvePoint previous = point(lags[0]);
  bool joined = false;  // the last run ends where the next piece starts
  for (size_t i = 1; i < lags.size(); ++i) {
    const CurvePoint next = point(lags[i]);
    CurvePoint a = previous, b = next;
    if (Clip(a, b, width, height)) {
      if (!joined) runs.push_back({a});
      runs.back().push_back(b);
      // An end moved by the cut differs from `next`, so the following visible piece opens a new
      // run.
      joined = b.x == next.x && b.y == next.y;
    } else {
      joined = false;
    }
    previous = next;
  }
  return runs;
}

std::vector<std::vector<CurvePoint>> ModelCurve(const VariogramModel& model, double variance,
                                                const ResultTable& table, const CPlotScale& scale,
                                                double width, double height) {
  return ModelCurve(NestedModelOf(model), variance, table, scale, width, height);
}
