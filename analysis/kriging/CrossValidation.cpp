#include "analysis/kriging/CrossValidation.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/LU>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

#include "analysis/input/RunThreads.h"
#include "analysis/kriging/NeighbourSearch.h"

namespace {

// Below this reciprocal condition number a factorisation is taken as
// singular: its solution would carry no correct digit worth reporting.
constexpr double kMinReciprocalCondition = 1e-12;
// Columns of the inverse worked out at once for the diagonal of C^-1.
constexpr int kInverseBlock = 256;
// Points a thread takes at a time in the nearest-neighbour case.
constexpr int32_t kPointsPerTask = 256;

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

double Sill(const VariogramModel& model) { return model.nugget + model.partialSill; }

// C(h) = sill - gamma(h); C(0) = sill.
double Covariance(const VariogramModel& model, double sill, double h) {
  return sill - ModelValue(model, h);
}

double Distance(const PropertyPoints& points, size_t i, size_t j) {
  const double dx = points.x[i] - points.x[j];
  const double dy = points.y[i] - points.y[j];
  return std::sqrt(dx * dx + dy * dy);
}

// Thrown out of the work once the run's cancel flag is set.
struct CancelledRun {};

void StopIfCancelled(const RunControl& control) {
  if (control.Cancelled()) throw CancelledRun{};
}

void Report(const RunControl& control, double share) {
  if (!control.progress) return;
  RunProgress progress;
  progress.share = share;
  control.progress(progress);
}

CrossValidation Refusal(CrossValidationStatus status, std::string reason) {
  CrossValidation cv;
  cv.status = status;
  cv.reason = std::move(reason);
  return cv;
}

// The number of points that share their coordinates with an earlier one.
size_t CoincidentPoints(const PropertyPoints& points) {
  std::vector<size_t> order(points.x.size());
  std::iota(order.begin(), order.end(), size_t{0});
  auto place = [&points](size_t i) { return std::make_pair(points.x[i], points.y[i]); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return place(a) < place(b); });
  size_t coincident = 0;
  for (size_t k = 1; k < order.size(); ++k) {
    if (place(order[k]) == place(order[k - 1])) ++coincident;
  }
  return coincident;
}

// Why `points` and `model` admit no cross-validation; Ok when they do.
CrossValidation Refusals(const PropertyPoints& points, const VariogramModel& model,
                         int neighbours) {
  const size_t n = points.value.size();
  if (n < 3) return Refusal(CrossValidationStatus::kTooFewPoints, "fewer than 3 points");
  const double sill = Sill(model);
  if (!(sill > 0) || !std::isfinite(sill) || !(model.range > 0)) {
    return Refusal(CrossValidationStatus::kNoSill, "the model's sill is 0");
  }
  if (std::all_of(points.value.begin(), points.value.end(),
                  [&](double v) { return v == points.value[0]; })) {
    return Refusal(CrossValidationStatus::kSameValues, "every value is the same");
  }
  if (const size_t coincident = CoincidentPoints(points); coincident > 0) {
    return Refusal(CrossValidationStatus::kCoincidentPoints,
                   std::to_string(coincident) + (coincident == 1 ? " point lies" : " points lie") +
                       " where another point lies; leave-one-out kriging needs distinct places");
  }
  if (neighbours <= 0 && n > static_cast<size_t>(kMaxGlobalPoints)) {
    return Refusal(CrossValidationStatus::kTooManyPoints,
                   std::to_string(n) + " points are more than kriging with all points takes (" +
                       std::to_string(kMaxGlobalPoints) + "); choose nearest neighbours");
  }
  CrossValidation ok;
  ok.status = CrossValidationStatus::kOk;
  return ok;
}

CrossValidation Singular() {
  return Refusal(CrossValidationStatus::kSingular,
                 "the kriging system is singular: the model cannot tell the points apart");
}

CrossValidation NoVariance() {
  return Refusal(CrossValidationStatus::kNoVariance,
                 "a point's kriging variance is 0 or below, so its error cannot be "
                 "standardised");
}

bool WellConditioned(double reciprocalCondition) {
  return reciprocalCondition >= kMinReciprocalCondition;
}

// The covariances of `points` among themselves (every entry).
MatrixXd CovarianceMatrix(const PropertyPoints& points, const VariogramModel& model) {
  const Index n = static_cast<Index>(points.value.size());
  const double sill = Sill(model);
  MatrixXd c(n, n);
  for (Index j = 0; j < n; ++j) {
    c(j, j) = sill;
    for (Index i = j + 1; i < n; ++i) {
      c(i, j) = c(j, i) =
          Covariance(model, sill, Distance(points, static_cast<size_t>(i), static_cast<size_t>(j)));
    }
  }
  return c;
}

// The diagonal of C^-1 = L^-T L^-1: entry j is the squared norm of column j
// of L^-1, which is zero above row j. Worked out in blocks of columns so that
// only n x kInverseBlock more doubles are needed.
VectorXd InverseDiagonal(const Eigen::Ref<const MatrixXd>& llt, const RunControl& control) {
  const Index n = llt.rows();
  VectorXd diagonal(n);
  for (Index first = 0; first < n; first += kInverseBlock) {
    StopIfCancelled(control);
    // The blocks shrink as they go: block k costs about (n - first)^2.
    const double left = static_cast<double>(n - first) / static_cast<double>(n);
    Report(control, 0.5 + 0.5 * (1 - left * left * left));
    const Index columns = std::min<Index>(kInverseBlock, n - first);
    const Index rows = n - first;
    MatrixXd block = MatrixXd::Identity(rows, columns);
    llt.bottomRightCorner(rows, rows).triangularView<Eigen::Lower>().solveInPlace(block);
    for (Index k = 0; k < columns; ++k) diagonal(first + k) = block.col(k).squaredNorm();
  }
  return diagonal;
}

// The leave-one-out residual r_i and variance of every point from the
// inverse of the ordinary-kriging system of all points: A_ii and (A b)_i
// for i < n, b = (z, 0). False when the system is singular.
bool GlobalInverseParts(const PropertyPoints& points, const VariogramModel& model,
                        VectorXd& inverseDiagonal, VectorXd& inverseTimesB,
                        const RunControl& control) {
  const Index n = static_cast<Index>(points.value.size());
  const VectorXd z = Eigen::Map<const VectorXd>(points.value.data(), n);
  {
    MatrixXd c = CovarianceMatrix(points, model);
    StopIfCancelled(control);
    Eigen::LLT<Eigen::Ref<MatrixXd>> llt(c);
    StopIfCancelled(control);
    Report(control, 0.5);
    if (llt.info() == Eigen::Success && WellConditioned(llt.rcond())) {
      // With C^-1 known, the inverse of [C 1; 1' 0] has the top-left block
      // C^-1 - v v' / s, v = C^-1 1, s = 1'v, and the top-right v / s.
      const VectorXd v = llt.solve(VectorXd::Ones(n));
      const VectorXd u = llt.solve(z);
      const double s = v.sum();
      const double weightOfMean = u.sum() / s;
      inverseDiagonal = InverseDiagonal(llt.matrixLLT(), control) - v.cwiseProduct(v) / s;
      inverseTimesB = u - v * weightOfMean;
      return true;
    }
  }
  // Fallback: a full-pivoting LU of the whole system.
  MatrixXd k(n + 1, n + 1);
  k.topLeftCorner(n, n) = CovarianceMatrix(points, model);
  k.col(n).setOnes();
  k.row(n).setOnes();
  k(n, n) = 0;
  Eigen::FullPivLU<MatrixXd> lu(k);
  if (!lu.isInvertible() || !WellConditioned(lu.rcond())) return false;
  const MatrixXd inverse = lu.inverse();
  VectorXd b(n + 1);
  b << z, 0;
  inverseDiagonal = inverse.diagonal().head(n);
  inverseTimesB = (inverse * b).head(n);
  return true;
}

CrossValidation GlobalCrossValidation(const PropertyPoints& points, const VariogramModel& model,
                                      const RunControl& control) {
  VectorXd inverseDiagonal, inverseTimesB;
  if (!GlobalInverseParts(points, model, inverseDiagonal, inverseTimesB, control))
    return Singular();
  const size_t n = points.value.size();
  CrossValidation cv;
  cv.predicted.resize(n);
  cv.variance.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = inverseDiagonal(static_cast<Index>(i));
    if (!(a > 0) || !std::isfinite(a)) return NoVariance();
    cv.predicted[i] = points.value[i] - inverseTimesB(static_cast<Index>(i)) / a;
    cv.variance[i] = 1 / a;
  }
  cv.status = CrossValidationStatus::kOk;
  return cv;
}

// One point's kriging from its neighbours, with the work space of a thread.
class LocalKriging {
 public:
  LocalKriging(const PropertyPoints& points, const VariogramModel& model,
               const NeighbourSearch& search, int neighbours)
      : points_(points),
        model_(model),
        sill_(Sill(model)),
        search_(search),
        neighbours_(neighbours) {}

  // The prediction and variance of point i; Singular when its system cannot
  // be solved, NoVariance for a variance of 0 or below.
  CrossValidationStatus Predict(int32_t i, double& predicted, double& variance) {
    search_.Nearest(i, neighbours_, nearest_, candidates_);
    const Index m = static_cast<Index>(nearest_.size());
    c_.resize(m, m);
    target_.resize(m);
    values_.resize(m);
    for (Index a = 0; a < m; ++a) {
      const size_t pa = static_cast<size_t>(nearest_[static_cast<size_t>(a)]);
      c_(a, a) = sill_;
      target_(a) = Covariance(model_, sill_, Distance(points_, pa, static_cast<size_t>(i)));
      values_(a) = points_.value[pa];
      for (Index b = a + 1; b < m; ++b) {
        const size_t pb = static_cast<size_t>(nearest_[static_cast<size_t>(b)]);
        c_(a, b) = c_(b, a) = Covariance(model_, sill_, Distance(points_, pa, pb));
      }
    }
    double mu = 0;
    llt_.compute(c_);
    if (llt_.info() == Eigen::Success && WellConditioned(llt_.rcond())) {
      u_ = llt_.solve(target_);
      v_ = llt_.solve(VectorXd::Ones(m));
      mu = (u_.sum() - 1) / v_.sum();
      weights_ = u_ - mu * v_;
    } else {
      system_.resize(m + 1, m + 1);
      system_.topLeftCorner(m, m) = c_;
      system_.col(m).setOnes();
      system_.row(m).setOnes();
      system_(m, m) = 0;
      right_.resize(m + 1);
      right_ << target_, 1;
      Eigen::FullPivLU<MatrixXd> lu(system_);
      if (!lu.isInvertible() || !WellConditioned(lu.rcond()))
        return CrossValidationStatus::kSingular;
      const VectorXd solution = lu.solve(right_);
      weights_ = solution.head(m);
      mu = solution(m);
    }
    predicted = weights_.dot(values_);
    variance = sill_ - weights_.dot(target_) - mu;
    if (!std::isfinite(predicted)) return CrossValidationStatus::kSingular;
    if (!(variance > 0) || !std::isfinite(variance)) return CrossValidationStatus::kNoVariance;
    return CrossValidationStatus::kOk;
  }

 private:
  const PropertyPoints& points_;
  const VariogramModel& model_;
  const double sill_;
  const NeighbourSearch& search_;
  const int neighbours_;
  std::vector<int32_t> nearest_;
  NeighbourSearch::Candidates candidates_;
  MatrixXd c_, system_;
  VectorXd target_, values_, u_, v_, weights_, right_;
  Eigen::LLT<MatrixXd> llt_;
};

CrossValidation LocalCrossValidation(const PropertyPoints& points, const VariogramModel& model,
                                     int neighbours, const RunControl& control) {
  const int32_t n = static_cast<int32_t>(points.value.size());
  const NeighbourSearch search(points.x, points.y);
  CrossValidation cv;
  cv.predicted.resize(static_cast<size_t>(n));
  cv.variance.resize(static_cast<size_t>(n));
  std::vector<CrossValidationStatus> status(static_cast<size_t>(n), CrossValidationStatus::kOk);
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> done{0};
  std::atomic<bool> outOfMemory{false};
  std::atomic<bool> cancelled{false};
  // Every point is worked out on its own, so the results do not depend on
  // which thread takes it. Only the calling thread reports progress.
  const std::thread::id caller = std::this_thread::get_id();
  auto work = [&] {
    try {
      LocalKriging kriging(points, model, search, neighbours);
      for (int32_t first; (first = next.fetch_add(kPointsPerTask)) < n;) {
        if (control.Cancelled()) {
          cancelled = true;
          next = n;
          break;
        }
        const int32_t last = std::min(n, first + kPointsPerTask);
        for (int32_t i = first; i < last; ++i) {
          const size_t k = static_cast<size_t>(i);
          status[k] = kriging.Predict(i, cv.predicted[k], cv.variance[k]);
        }
        const int32_t finished = done.fetch_add(last - first) + (last - first);
        if (std::this_thread::get_id() == caller)
          Report(control, static_cast<double>(finished) / static_cast<double>(n));
      }
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      next = n;
    }
  };
  const int32_t tasks = (n + kPointsPerTask - 1) / kPointsPerTask;
  const int32_t threads =
      std::max<int32_t>(1, std::min<int32_t>(tasks, RunThreads(control.threads)));
  std::vector<std::thread> helpers;
  try {
    for (int32_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads: the caller's own does the rest.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (outOfMemory) throw std::bad_alloc();
  if (cancelled) throw CancelledRun{};
  for (CrossValidationStatus s : status) {
    if (s == CrossValidationStatus::kSingular) return Singular();
    if (s == CrossValidationStatus::kNoVariance) return NoVariance();
  }
  cv.status = CrossValidationStatus::kOk;
  return cv;
}

// Pearson's correlation; 0 when either series has no spread.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = a.size();
  double meanA = 0, meanB = 0;
  for (size_t i = 0; i < n; ++i) {
    meanA += a[i];
    meanB += b[i];
  }
  meanA /= static_cast<double>(n);
  meanB /= static_cast<double>(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    const double da = a[i] - meanA;
    const double db = b[i] - meanB;
    ab += da * db;
    aa += da * da;
    bb += db * db;
  }
  if (!(aa > 0) || !(bb > 0)) return 0;
  return ab / (std::sqrt(aa) * std::sqrt(bb));
}

}  // namespace

CrossValidationFigures SummariseCrossValidation(const std::vector<double>& observed,
                                                const std::vector<double>& predicted,
                                                const std::vector<double>& variance) {
  CrossValidationFigures figures;
  const size_t n = observed.size();
  if (n == 0) return figures;
  std::vector<double> residual(n);
  double sum = 0, squares = 0, standardised = 0;
  for (size_t i = 0; i < n; ++i) {
    residual[i] = observed[i] - predicted[i];
    sum += residual[i];
    squares += residual[i] * residual[i];
    standardised += residual[i] * residual[i] / variance[i];
  }
  const double count = static_cast<double>(n);
  figures.meanError = sum / count;
  figures.rmse = std::sqrt(squares / count);
  figures.msse = standardised / count;
  figures.corObsPred = Correlation(observed, predicted);
  figures.corPredRes = Correlation(predicted, residual);
  return figures;
}

CrossValidation CrossValidate(const PropertyPoints& points, const VariogramModel& model,
                              int neighbours, const RunControl& control) {
  try {
    // The n - 1 nearest other points of each point are all other points.
    const int64_t n = static_cast<int64_t>(points.value.size());
    const bool global = neighbours <= 0 || neighbours >= n - 1;
    CrossValidation cv = Refusals(points, model, neighbours);
    if (cv.status != CrossValidationStatus::kOk) return cv;
    cv = global ? GlobalCrossValidation(points, model, control)
                : LocalCrossValidation(points, model, neighbours, control);
    if (cv.status != CrossValidationStatus::kOk) return cv;
    // A cancel that came after the last point still tells the run so.
    StopIfCancelled(control);
    cv.figures = SummariseCrossValidation(points.value, cv.predicted, cv.variance);
    const CrossValidationFigures& f = cv.figures;
    for (double figure : {f.meanError, f.rmse, f.msse, f.corObsPred, f.corPredRes}) {
      if (!std::isfinite(figure)) {
        return Refusal(CrossValidationStatus::kOverflow, "the figures pass the range of a double");
      }
    }
    Report(control, 1);
    return cv;
  } catch (const std::bad_alloc&) {
    return Refusal(CrossValidationStatus::kOutOfMemory, "not enough memory");
  } catch (const CancelledRun&) {
    return Refusal(CrossValidationStatus::kCancelled, "the cross-validation was cancelled");
  }
}
