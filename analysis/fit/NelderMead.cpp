/*
 * Minimises a function by moving a simplex of n + 1 points through its domain, using only function
 * values. Each round ranks the vertices, then replaces the worst by a point on the line through it
 * and the centroid of the others, or failing that pulls all vertices toward the best. The best
 * vertex is replaced only by a lower one, so the value returned is the smallest accepted.
 */
#include "analysis/fit/NelderMead.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using Point = std::vector<double>;

// a + t (b - a)
Point Along(const Point& a, const Point& b, double t) {
  Point p(a.size());
  for (size_t i = 0; i < a.size(); ++i) p[i] = a[i] + t * (b[i] - a[i]);
  return p;
}

}  // namespace

SimplexMinimum FindSimplexMinimum(const std::function<double(const std::vector<double>&)>& f,
                                  const std::vector<double>& start, const std::vector<double>& step,
                                  double tolerance, int maxEvaluations) {
  const size_t n = start.size();
  int evaluations = 0;
  auto value = [&](const Point& x) {
    ++evaluations;
    const double v = f(x);
    // A NaN would break the ordering that std::sort relies on.
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : v;
  };

  std::vector<Point> vertex(n + 1, start);
  // A step of 0 leaves the simplex flat along that axis, and no later move can leave the plane.
  for (size_t i = 0; i < n; ++i) vertex[i + 1][i] += step[i];
  std::vector<double> fv(n + 1);
  for (size_t i = 0; i <= n; ++i) fv[i] = value(vertex[i]);
  std::vector<size_t> order(n + 1);

  while (true) {
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fv[a] < fv[b]; });
    const size_t best = order.front(), worst = order.back(), nextWorst = order[n - 1];
    // The limit is tested once per round, so a round with a shrink can exceed it by n + 1 calls.
    // The negated comparison also stops when all values are infinite, where the difference is NaN.
    if (evaluations >= maxEvaluations ||
        !(fv[worst] - fv[best] > tolerance * (std::fabs(fv[best]) + tolerance))) {
      return {vertex[best], fv[best]};
    }
    // The centroid of every vertex but the worst.
    Point centroid(n, 0.0);
    for (size_t i = 0; i <= n; ++i) {
      if (i == worst) continue;
      for (size_t d = 0; d < n; ++d) centroid[d] += vertex[i][d] / static_cast<double>(n);
    }
    // With the centroid at 2 and the worst vertex at 5, reflection gives -1, expansion -4, and
    // contraction 0.5 outside or 3.5 inside.
    const Point reflected = Along(centroid, vertex[worst], -1);
    const double fr = value(reflected);
    if (fr < fv[best]) {
      const Point expanded = Along(centroid, vertex[worst], -2);
      const double fe = value(expanded);
      // Expansion must beat the reflection, not just the old best.
      if (fe < fr) {
        vertex[worst] = expanded, fv[worst] = fe;
      } else {
        vertex[worst] = reflected, fv[worst] = fr;
      }
      continue;
    }
    if (fr < fv[nextWorst]) {
      vertex[worst] = reflected, fv[worst] = fr;
      continue;
    }
    // Contract toward the better of the worst vertex and its reflection.
    const bool outside = fr < fv[worst];
    const Point contracted = Along(centroid, outside ? reflected : vertex[worst], 0.5);
    const double fc = value(contracted);
    if (fc < std::min(fr, fv[worst])) {
      vertex[worst] = contracted, fv[worst] = fc;
      continue;
    }
    // The best vertex stays put and keeps its value; the others move halfway to it and need
    // evaluating again.
    for (size_t i = 0; i <= n; ++i) {
      if (i == best) continue;
      vertex[i] = Along(vertex[best], vertex[i], 0.5);
      fv[i] = value(vertex[i]);
    }
  }
}
