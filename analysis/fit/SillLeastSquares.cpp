#include "analysis/fit/SillLeastSquares.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>

namespace {

using Small =
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxSillColumns, kMaxSillColumns>;
using SmallVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMaxSillColumns, 1>;

// A pivot of the Cholesky factor below this share of its column's diagonal
// entry means the column is a combination of the others to rounding.
constexpr double kSingularPivot = 1e-13;

}  // namespace

SillSolution SolveSills(const double* const* columns, int count, const double* y, const double* w,
                        size_t n) {
  double gram[kMaxSillColumns][kMaxSillColumns] = {};
  double moment[kMaxSillColumns] = {};
  double yy = 0;
  for (size_t k = 0; k < n; ++k) {
    yy += w[k] * y[k] * y[k];
    for (int i = 0; i < count; ++i) {
      const double wx = w[k] * columns[i][k];
      moment[i] += wx * y[k];
      for (int j = 0; j <= i; ++j) gram[i][j] += wx * columns[j][k];
    }
  }

  // Subsets from the whole set down: the whole set's solution, when every
  // coefficient is >= 0, is the minimum, and the search ends there.
  SillSolution best;
  double bestObjective = yy;  // the empty subset
  const int full = (1 << count) - 1;
  for (int subset = full; subset > 0; --subset) {
    int index[kMaxSillColumns];
    int size = 0;
    for (int i = 0; i < count; ++i) {
      if (subset & (1 << i)) index[size++] = i;
    }
    Small a(size, size);
    SmallVector b(size);
    for (int r = 0; r < size; ++r) {
      b(r) = moment[index[r]];
      for (int c = 0; c < size; ++c) {
        a(r, c) = index[r] >= index[c] ? gram[index[r]][index[c]] : gram[index[c]][index[r]];
      }
    }
    const Eigen::LLT<Small> llt(a);
    if (llt.info() != Eigen::Success) continue;
    bool singular = false;
    for (int r = 0; r < size; ++r) {
      const double pivot = llt.matrixLLT()(r, r);
      singular = singular || !(pivot * pivot > kSingularPivot * a(r, r));
    }
    if (singular) continue;
    const SmallVector c = llt.solve(b);
    bool feasible = true;
    for (int r = 0; r < size; ++r) feasible = feasible && c(r) >= 0;
    if (!feasible) continue;
    const double objective = yy - c.dot(b);
    if (objective < bestObjective || subset == full) {
      bestObjective = objective;
      best = SillSolution();
      for (int r = 0; r < size; ++r) best.coefficient[index[r]] = c(r);
      if (subset == full) break;
    }
  }

  double wsse = 0;
  for (size_t k = 0; k < n; ++k) {
    double r = y[k];
    for (int i = 0; i < count; ++i) r -= best.coefficient[i] * columns[i][k];
    wsse += w[k] * r * r;
  }
  best.wsse = wsse;
  return best;
}
