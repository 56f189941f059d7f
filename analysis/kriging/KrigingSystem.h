// The kriging system of one neighbour set, factored once and used for every
// target that has that set, as gstat solves it.
//
// Covariance form, for a model with a sill: C(h) = sill - gamma(h), C the
// n x n covariances of the neighbours, c0 theirs with the target, z their
// values and X the design (a column of ones for ordinary kriging; 1, x, y
// for universal kriging, the coordinates centred on the neighbours and
// divided by their spread, which changes no estimate; none for simple
// kriging). With the Cholesky factor L L' = C (Eigen):
//   beta = (X'C^-1 X)^-1 X'C^-1 z
//   prediction = x0'beta + c0'C^-1 (z - X beta)
//   variance = C00 - c0'C^-1 c0 + (x0 - X'C^-1 c0)'(X'C^-1 X)^-1 (x0 - X'C^-1 c0)
// and for simple kriging with the mean m: m + c0'C^-1 (z - m), variance
// C00 - c0'C^-1 c0. The weights of the data, C^-1 (z - X beta), are formed
// when the set is factored, so a prediction costs O(n) and a variance one
// triangular solve, O(n^2).
//
// Variogram form, for a model without a sill (a Pow term), ordinary or
// universal: the bordered system [G X; X' 0] [w; mu] = [g0; x0] of the
// semivariances, factored by a partially pivoted LU; prediction w'z,
// variance w'g0 + mu'x0 - G00.
//
// Block kriging replaces the target by the block's points (BlockPoints): c0
// (g0) is the mean covariance (semivariance) of a neighbour with them, and
// C00 (G00) the mean among them, a zero lag inside the block taken as
// 10 DBL_EPSILON, so the nugget stays out of the block's own variance. For
// a point C00 = C(0), the sill, and G00 = 0.
//
// A system is singular, and gives no estimate, when its covariances are not
// positive definite or their reciprocal condition number is below 1e-12
// (the pivots of the Cholesky factor tell it where they spread by more
// than 1e12; where they spread by more than 1e4 an estimate of the
// condition number decides), when the generalised least squares of the
// design have a reciprocal condition number below 1e-12, or when the
// bordered system of the variogram form has.
#pragma once

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/LU>
#include <cstdint>
#include <vector>

#include "analysis/fit/NestedModel.h"
#include "analysis/kriging/BlockPoints.h"
#include "analysis/kriging/KrigingRequest.h"

// Points with values, metres.
struct KrigingData {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> z;
};

// The working space of estimates; one per thread, so that one factored
// system serves several threads at once.
struct KrigingWork {
  Eigen::MatrixXd many, solved, designs;
  Eigen::VectorXd c0, a, t, x0;
};

class KrigingSystem {
 public:
  // `model` with a sill for simple kriging; the block of the request (0 x 0
  // for points). Keeps a copy of the model and a reference to `data`, which
  // must outlive it.
  KrigingSystem(const NestedModel& model, KrigingKind kind, double mean, double blockWidth,
                double blockHeight, const KrigingData& data);

  // Factors the system of the neighbours `set` (indices into the data,
  // ascending). The same set as the last call keeps its factorisation; a
  // set that shares points with it takes their covariances over, which are
  // the same numbers, so the result never depends on the sets before.
  // False when the system is singular (also for an empty set, or fewer
  // points than universal kriging's three coefficients).
  bool Factor(const std::vector<int32_t>& set);

  // The estimate of the target (block centre) at (x, y) from the factored
  // set. Only after a Factor that returned true.
  void Estimate(double x, double y, double& prediction, double& variance, KrigingWork& work) const;

  // The same for `count` targets at once, through matrix products: for a
  // set shared by many targets (the global neighbourhood).
  void EstimateMany(const double* x, const double* y, int count, double* prediction,
                    double* variance, KrigingWork& work) const;

  // The set of the last Factor.
  const std::vector<int32_t>& set() const { return set_; }

  // Frees the covariances kept for the next set (a factored set used to its
  // end, such as the global one, needs them no more).
  void ForgetCovariances();

 private:
  double Covariance(double dx, double dy) const;
  // The mean model value (covariance, or semivariance in the variogram form)
  // between point i of the data and the block at (x, y).
  double ToTarget(int32_t i, double x, double y) const;
  // Row k of the design of a target or neighbour at (x, y).
  void Design(double x, double y, double* row) const;
  void FillMatrix(const std::vector<int32_t>& set);
  bool FactorCovariances();
  bool FactorVariograms();

  const NestedModel model_;
  const double mean_;
  const KrigingData& data_;
  const bool covarianceForm_;
  const double sill_;
  const int terms_;  // design columns: 0, 1 or 3
  std::vector<BlockPoint> block_;
  double blockValue_ = 0;  // C00, or G00 in the variogram form

  std::vector<int32_t> set_;
  bool factored_ = false;
  bool singular_ = true;
  double centreX_ = 0, centreY_ = 0, spread_ = 1;
  double designScale_ = 1;  // of X in the bordered system

  Eigen::MatrixXd matrix_, previous_;
  Eigen::LLT<Eigen::MatrixXd> llt_;
  Eigen::PartialPivLU<Eigen::MatrixXd> lu_;
  Eigen::MatrixXd q_;                // L^-1 X
  Eigen::LLT<Eigen::MatrixXd> gls_;  // of X'C^-1 X
  Eigen::VectorXd beta_;
  Eigen::VectorXd dataWeights_;  // C^-1 (z - X beta), or the bordered K^-1 [z; 0]
  std::vector<int32_t> from_;    // per point of a new set its place in the old one, or -1
};
