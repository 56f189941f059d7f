// A local minimum of a smooth function of a few variables by the
// Nelder-Mead simplex method, for refining a start found by a coarse search.
#pragma once

#include <functional>
#include <vector>

struct SimplexMinimum {
  std::vector<double> x;  // where the smallest value was found
  double value = 0;       // f(x)
};

// Starts from the simplex of `start` and `start` moved by step[i] along each
// axis i, and stops when the values on the simplex differ by no more than
// `tolerance` x (|best| + tolerance), or after `maxEvaluations` calls of f.
// A NaN counts as +infinity. Standard coefficients: reflection 1, expansion
// 2, contraction 1/2, shrink 1/2.
SimplexMinimum FindSimplexMinimum(const std::function<double(const std::vector<double>&)>& f,
                                  const std::vector<double>& start, const std::vector<double>& step,
                                  double tolerance, int maxEvaluations);
