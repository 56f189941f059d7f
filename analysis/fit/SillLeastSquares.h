// The linear part of a variogram fit: with the ranges given, the nugget and
// partial sills c >= 0 that minimise sum over k of w_k (y_k - sum_j c_j
// X_j(k))^2, for up to three columns X_j (the nugget's column of ones, the
// structures' shapes at the lags).
#pragma once

#include <cstddef>

constexpr int kMaxSillColumns = 3;

struct SillSolution {
  double coefficient[kMaxSillColumns] = {0, 0, 0};  // >= 0, one per column
  double wsse = 0;  // sum of w (y - X c)^2, summed from the residuals
};

// `columns` holds `count` (0 to kMaxSillColumns) arrays of n values; `y` and
// `w` (> 0) n values each. The problem is convex: its minimum is the least-
// squares solution over the columns of some subset with every coefficient
// >= 0, and the best of those is taken (a column whose Gram matrix with the
// others is singular to rounding leaves its subset out).
SillSolution SolveSills(const double* const* columns, int count, const double* y, const double* w,
                        size_t n);
