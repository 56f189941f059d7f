/*
 * Solves the kriging equations for one set of neighbours and evaluates predictions and variances
 * from the solution. Factor builds the matrix of a set, factors it and solves for weights on the
 * data; Estimate and EstimateMany then read that state and keep their scratch values in the
 * caller's KrigingWork. They may be called only after Factor returned true for the wanted set. A
 * model with a sill uses covariances and Cholesky factors, one without uses semivariances and an
 * LU of a bordered matrix, and both forms share the same members.
 */
#include "analysis/kriging/KrigingSystem.h"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Below this reciprocal condition number a factorisation is taken as
// singular: its solution would carry no correct digit worth reporting.
constexpr double kMinReciprocalCondition = 1e-12;
// A zero lag between two points of one block counts as this distance.
constexpr double kBlockZeroLag = 10 * DBL_EPSILON;

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// Below this spread of a Cholesky factor's pivots L_ii^2 its condition
// number is estimated as well.
constexpr double kDoubtfulPivots = 1e-4;

// Whether a factored covariance matrix is well enough conditioned to trust.
// Each pivot L_ii^2 lies between the extreme eigenvalues of the matrix, so
// pivots that spread by more than 1 / kMinReciprocalCondition mean a
// condition number above that; pivots within kDoubtfulPivots of each other,
// as a nugget or points apart from each other give, are trusted without an
// estimate, which would cost more than the factorisation itself for the
// small systems of near neighbours; between the two the estimate decides.
bool WellConditioned(const Eigen::LLT<MatrixXd>& llt) {
  const Eigen::ArrayXd pivots = llt.matrixLLT().diagonal().array().square();
  const double spread = pivots.minCoeff() / pivots.maxCoeff();
  // The negated comparison also refuses a NaN spread. Pivots of 1 and 1e-13 fail here, 1 and 1e-5
  // go on to the estimate, and 1 and 0.01 pass without it.
  if (!std::isfinite(pivots.maxCoeff()) || !(spread >= kMinReciprocalCondition)) return false;
  return spread >= kDoubtfulPivots || llt.rcond() >= kMinReciprocalCondition;
}

// The number of trend functions, which is also the number of unbiasedness constraints: none for a
// known mean, one for a constant, three for a plane. Elsewhere the class branches on this count,
// not on the kind.
int DesignTerms(KrigingKind kind) {
  switch (kind) {
    case KrigingKind::kSimple:
      return 0;
    case KrigingKind::kOrdinary:
      return 1;
    case KrigingKind::kUniversal:
      return 3;
  }
  return 1;
}

}  // namespace

KrigingSystem::KrigingSystem(const NestedModel& model, KrigingKind kind, double mean,
                             double blockWidth, double blockHeight, const KrigingData& data)
    : model_(model),
      mean_(mean),
      data_(data),
      covarianceForm_(HasSill(model)),
      sill_(NestedSill(model)),
      terms_(DesignTerms(kind)),
      block_(BlockPoints(blockWidth, blockHeight)) {
  // A single block point is point kriging, where the lag of the target to itself really is zero.
  if (block_.size() == 1) {
    blockValue_ = Covariance(0, 0);
    return;
  }
  for (const BlockPoint& a : block_) {
    for (const BlockPoint& b : block_) {
      double dx = a.dx - b.dx, dy = a.dy - b.dy;
      // A nugget makes the variogram jump at lag zero. The tiny shift takes the value just beyond
      // the jump, so the nugget does not count as covariance inside the block.
      if (dx == 0 && dy == 0) dx = kBlockZeroLag;
      blockValue_ += a.weight * b.weight * Covariance(dx, dy);
    }
  }
}

// With a sill of 1.1 and a semivariance of 0.3 this gives 0.8. Without a sill it returns the
// semivariance itself, so the variance formulas for that form have the opposite sign.
double KrigingSystem::Covariance(double dx, double dy) const {
  return covarianceForm_ ? sill_ - NestedValue(model_, dx, dy) : NestedValue(model_, dx, dy);
}

double KrigingSystem::ToTarget(int32_t i, double x, double y) const {
  const double px = data_.x[static_cast<size_t>(i)];
  const double py = data_.y[static_cast<size_t>(i)];
  // A target on a data point of the set has lag zero to it, so its right-hand side equals that
  // point's matrix column and the prediction returns the datum.
  if (block_.size() == 1) return Covariance(px - x, py - y);
  double value = 0;
  for (const BlockPoint& b : block_)
    value += b.weight * Covariance(px - (x + b.dx), py - (y + b.dy));
  return value;
}

void KrigingSystem::Design(double x, double y, double* row) const {
  if (terms_ == 0) return;
  row[0] = 1;
  if (terms_ == 1) return;
  // Centre and spread belong to the factored set, so targets must be scaled with the same values
  // as the data. With centre 500 and spread 250, x = 750 gives 1. Data of the set lie within -1
  // and 1, targets may lie outside. This keeps the columns similar in size to the constant one,
  // wherever the origin is.
  row[1] = (x - centreX_) / spread_;
  row[2] = (y - centreY_) / spread_;
}

// Reuses covariances of pairs that were also in the last set, since near targets share most
// neighbours. Both sets must be ascending: from {2, 5, 9} to {5, 7, 9}, from_ becomes {1, -1, 2},
// so the pair 5 and 9 is copied from previous_(2, 1) and the pairs with 7 are computed.
void KrigingSystem::FillMatrix(const std::vector<int32_t>& set) {
  const Index n = static_cast<Index>(set.size());
  // Where each point of the new set stood in the old one (both ascending),
  // while the old one's covariances are kept.
  from_.assign(set.size(), -1);
  // After ForgetCovariances the matrix has no rows while set_ still has its points; the mismatch
  // makes every pair be computed anew.
  const size_t kept = matrix_.rows() == static_cast<Index>(set_.size()) ? set_.size() : 0;
  for (size_t i = 0, j = 0; i < set.size() && j < kept;) {
    if (set[i] == set_[j]) {
      from_[i++] = static_cast<int32_t>(j++);
    } else if (set[i] < set_[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  // The swap must precede the resize, which may discard the old values that from_ points to.
  previous_.swap(matrix_);
  matrix_.resize(n, n);
  for (Index b = 0; b < n; ++b) {
    const int32_t pb = set[static_cast<size_t>(b)];
    const int32_t oldB = from_[static_cast<size_t>(b)];
    matrix_(b, b) = Covariance(0, 0);
    for (Index a = b + 1; a < n; ++a) {
      const int32_t oldA = from_[static_cast<size_t>(a)];
      double value;
      if (oldA >= 0 && oldB >= 0) {
        value = previous_(oldA, oldB);
      } else {
        const int32_t pa = set[static_cast<size_t>(a)];
        value = Covariance(data_.x[static_cast<size_t>(pa)] - data_.x[static_cast<size_t>(pb)],
                           data_.y[static_cast<size_t>(pa)] - data_.y[static_cast<size_t>(pb)]);
      }
      matrix_(a, b) = matrix_(b, a) = value;
    }
  }
  set_ = set;
}

bool KrigingSystem::Factor(const std::vector<int32_t>& set) {
  // A repeated set returns its stored outcome, a failure included, without factoring again.
  if (factored_ && set == set_) return !singular_;
  FillMatrix(set);
  factored_ = true;
  const Index n = static_cast<Index>(set.size());
  // Marked singular first, so that the early return below leaves the right outcome for a repeated
  // set.
  singular_ = true;
  if (n == 0 || n < terms_) return false;
  if (terms_ == 3) {
    double sumX = 0, sumY = 0;
    for (int32_t i : set) {
      sumX += data_.x[static_cast<size_t>(i)];
      sumY += data_.y[static_cast<size_t>(i)];
    }
    centreX_ = sumX / static_cast<double>(n);
    centreY_ = sumY / static_cast<double>(n);
    double spread = 0;
    for (int32_t i : set) {
      spread = std::max(spread, std::fabs(data_.x[static_cast<size_t>(i)] - centreX_));
      spread = std::max(spread, std::fabs(data_.y[static_cast<size_t>(i)] - centreY_));
    }
    // Points that all coincide have spread 0; 1 avoids the division by zero and leaves the verdict
    // to the factorisation.
    spread_ = spread > 0 ? spread : 1;
  }
  singular_ = !(covarianceForm_ ? FactorCovariances() : FactorVariograms());
  return !singular_;
}

bool KrigingSystem::FactorCovariances() {
  const Index n = matrix_.rows();
  llt_.compute(matrix_);
  if (llt_.info() != Eigen::Success || !WellConditioned(llt_)) return false;
  VectorXd z(n);
  for (Index i = 0; i < n; ++i) z(i) = data_.z[static_cast<size_t>(set_[static_cast<size_t>(i)])];
  if (terms_ == 0) {
    // Simple kriging needs no trend fit: the weights are the inverse covariance matrix times the
    // residuals from the given mean.
    dataWeights_ = llt_.solve((z.array() - mean_).matrix());
    return dataWeights_.allFinite();
  }
  MatrixXd design(n, terms_);
  for (Index i = 0; i < n; ++i) {
    double row[3];
    const size_t p = static_cast<size_t>(set_[static_cast<size_t>(i)]);
    Design(data_.x[p], data_.y[p], row);
    for (Index k = 0; k < terms_; ++k) design(i, k) = row[k];
  }
  // With the covariance matrix K = L L^T, solving by L turns the trend fit into ordinary least
  // squares: q_ is the whitened design, and q_^T q_ equals F^T K^-1 F for the design F.
  q_ = llt_.matrixL().solve(design);
  gls_.compute(q_.transpose() * q_);
  // This fails where the points cannot tell the trend terms apart, such as points on one line
  // under a mean linear in x and y.
  if (gls_.info() != Eigen::Success || !(gls_.rcond() >= kMinReciprocalCondition)) return false;
  const VectorXd whitened = llt_.matrixL().solve(z);
  beta_ = gls_.solve(q_.transpose() * whitened);
  // Solving the whitened residuals by L^T completes K^-1 (z - F beta), so a prediction needs only
  // two dot products.
  dataWeights_ = llt_.matrixU().solve(whitened - q_ * beta_);
  return beta_.allFinite() && dataWeights_.allFinite();
}

bool KrigingSystem::FactorVariograms() {
  // Without a sill there is no covariance, so simple kriging has no system.
  if (terms_ == 0) return false;
  const Index n = matrix_.rows();
  const Index size = n + terms_;
  // The design is scaled to the semivariances, so that the condition number
  // tells of the model and the points rather than of the units.
  double scale = 0;
  for (Index b = 0; b < n; ++b) {
    for (Index a = b + 1; a < n; ++a) scale = std::max(scale, std::fabs(matrix_(a, b)));
  }
  // Semivariances up to 400 turn the design's ones into 400. Estimate and EstimateMany must scale
  // the target's terms alike; the weights then stay the same and only the multipliers change. A
  // single point has no pair to scale by and gets 1.
  designScale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
  MatrixXd bordered = MatrixXd::Zero(size, size);
  bordered.topLeftCorner(n, n) = matrix_;
  for (Index i = 0; i < n; ++i) {
    double row[3];
    const size_t p = static_cast<size_t>(set_[static_cast<size_t>(i)]);
    Design(data_.x[p], data_.y[p], row);
    for (Index k = 0; k < terms_; ++k)
      bordered(i, n + k) = bordered(n + k, i) = designScale_ * row[k];
  }
  // The bordered matrix has a zero corner and is not positive definite, so Cholesky would not do.
  lu_.compute(bordered);
  if (!(lu_.rcond() >= kMinReciprocalCondition)) return false;
  VectorXd right = VectorXd::Zero(size);
  for (Index i = 0; i < n; ++i)
    right(i) = data_.z[static_cast<size_t>(set_[static_cast<size_t>(i)])];
  // The matrix is symmetric, so solving once for the data padded with zeros lets each prediction
  // be a dot product with the target's right-hand side.
  dataWeights_ = lu_.solve(right);
  return dataWeights_.allFinite();
}

// Frees the matrices but not the factors, so estimates for the current set still work; the next
// different set is computed in full.
void KrigingSystem::ForgetCovariances() {
  matrix_ = MatrixXd();
  previous_ = MatrixXd();
}

void KrigingSystem::Estimate(double x, double y, double& prediction, double& variance,
                             KrigingWork& work) const {
  const Index n = static_cast<Index>(set_.size());
  double design[3];
  Design(x, y, design);
  VectorXd& c0 = work.c0;
  if (covarianceForm_) {
    c0.resize(n);
    for (Index i = 0; i < n; ++i) c0(i) = ToTarget(set_[static_cast<size_t>(i)], x, y);
    double trend = mean_;
    if (terms_ > 0) {
      work.x0 = Eigen::Map<const VectorXd>(design, terms_);
      trend = work.x0.dot(beta_);
    }
    prediction = trend + c0.dot(dataWeights_);
    work.a = llt_.matrixL().solve(c0);
    // The variance starts from the block's own covariance and loses what the data explain. With
    // sill 1 and one point of covariance 0.6 this is 1 - 0.36 = 0.64.
    variance = blockValue_ - work.a.squaredNorm();
    if (terms_ > 0) {
      // The price of estimating the trend. In the same example under ordinary kriging, t is 1 -
      // 0.6 = 0.4, which adds 0.16 and gives 0.8.
      work.t = work.x0 - q_.transpose() * work.a;
      variance += work.t.dot(gls_.solve(work.t));
    }
    return;
  }
  c0.resize(n + terms_);
  for (Index i = 0; i < n; ++i) c0(i) = ToTarget(set_[static_cast<size_t>(i)], x, y);
  for (Index k = 0; k < terms_; ++k) c0(n + k) = designScale_ * design[k];
  prediction = c0.dot(dataWeights_);
  work.a = lu_.solve(c0);
  // In semivariances the signs turn round: the solution times the right-hand side includes the
  // multipliers, and the block's own value is subtracted.
  variance = work.a.dot(c0) - blockValue_;
}

// The formulas of Estimate with one column per target, so that the factors are applied to all
// targets in one solve. Both output arrays must hold `count` values, as they are written through
// maps.
void KrigingSystem::EstimateMany(const double* x, const double* y, int count, double* prediction,
                                 double* variance, KrigingWork& work) const {
  const Index n = static_cast<Index>(set_.size());
  const Index rows = covarianceForm_ ? n : n + terms_;
  MatrixXd& many = work.many;
  MatrixXd& designs = work.designs;
  many.resize(rows, count);
  designs.resize(terms_, count);
  for (Index t = 0; t < count; ++t) {
    double design[3];
    Design(x[t], y[t], design);
    for (Index k = 0; k < terms_; ++k) designs(k, t) = design[k];
    for (Index i = 0; i < n; ++i) many(i, t) = ToTarget(set_[static_cast<size_t>(i)], x[t], y[t]);
    if (!covarianceForm_) {
      for (Index k = 0; k < terms_; ++k) many(n + k, t) = designScale_ * design[k];
    }
  }
  Eigen::Map<VectorXd> predictions(prediction, count);
  Eigen::Map<VectorXd> variances(variance, count);
  // Predictions come before the solves because solveInPlace below overwrites the covariances in
  // `many`.
  predictions.noalias() = many.transpose() * dataWeights_;
  if (!covarianceForm_) {
    // The solution goes to its own matrix, as the variance still needs the right-hand sides.
    work.solved = lu_.solve(many);
    variances = work.solved.cwiseProduct(many).colwise().sum().transpose().array() - blockValue_;
    return;
  }
  if (terms_ > 0) {
    predictions.noalias() += designs.transpose() * beta_;
  } else {
    predictions.array() += mean_;
  }
  llt_.matrixL().solveInPlace(many);
  variances = (blockValue_ - many.colwise().squaredNorm().array()).matrix().transpose();
  if (terms_ > 0) {
    // `many` now holds the whitened covariances, the counterpart of work.a in Estimate.
    work.solved = designs - q_.transpose() * many;
    variances += work.solved.cwiseProduct(gls_.solve(work.solved)).colwise().sum().transpose();
  }
}
