#include "analysis/anisotropy/AnisotropyEstimate.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/anisotropy/VecchiaLikelihood.h"
#include "analysis/fit/FitSummary.h"
#include "analysis/fit/NelderMead.h"
#include "analysis/input/RunThreads.h"

namespace {

// The parameters searched: the azimuth (degrees), the logarithms of the
// range factors along it and across it, and the logit of the nugget's
// share of the sill.
enum Parameter { kAzimuth, kAlong, kAcross, kNuggetShare, kParameters };

constexpr double kStartAzimuthStep = 15;
constexpr double kStartRatios[] = {0.4, 0.7};
constexpr int kRefinedStarts = 3;
// The simplex stops where the deviances on it differ by about 1e-6 of
// theirs, far below the 1 that a change of the estimate must be worth.
constexpr double kSimplexTolerance = 1e-7;
constexpr int kSimplexEvaluations = 500;
const std::vector<double> kSimplexSteps = {8, 0.15, 0.15, 0.5};
// Range factors and the nugget's share are held within these bounds.
constexpr double kLargestLogFactor = 7;
constexpr double kLargestLogit = 12;
// The steps of the curvature's central differences.
const std::vector<double> kCurvatureSteps = {1, 0.02, 0.02, 0.05};
// The smallest nugget share a search starts from.
constexpr double kSmallestStartShare = 0.01;

double Logit(double share) { return std::log(share / (1 - share)); }
double Share(double logit) {
  return 1 / (1 + std::exp(-std::clamp(logit, -kLargestLogit, kLargestLogit)));
}
double Factor(double logFactor) {
  return std::exp(std::clamp(logFactor, -kLargestLogFactor, kLargestLogFactor));
}

// The omnidirectional model's structures with their shares of its rise,
// turned to an azimuth and narrowed across it.
class TurnedModel {
 public:
  explicit TurnedModel(const NestedModel& omni) {
    double rise = 0;
    for (const ModelTerm& term : omni.terms) {
      if (term.kind == TermKind::kNugget) {
        nugget_ += term.partialSill;
      } else {
        structures_.push_back(term);
        rise += term.partialSill;
      }
    }
    for (ModelTerm& term : structures_) term.partialSill /= rise;
    rise_ = rise;
  }

  bool Usable() const {
    return !structures_.empty() && rise_ > 0 && std::isfinite(rise_) && nugget_ >= 0 &&
           std::isfinite(nugget_);
  }
  double NuggetShare() const { return nugget_ / (nugget_ + rise_); }

  // The model at x with a sill of `sill` (1: the shape the likelihood takes).
  NestedModel At(const std::vector<double>& x, double sill = 1) const {
    double azimuth = x[kAzimuth];
    double along = Factor(x[kAlong]), across = Factor(x[kAcross]);
    if (across > along) {
      std::swap(along, across);
      azimuth += 90;
    }
    const double share = Share(x[kNuggetShare]);
    NestedModel model;
    model.terms.push_back({TermKind::kNugget, share * sill});
    for (ModelTerm term : structures_) {
      term.partialSill *= (1 - share) * sill;
      term.range *= along;
      term.azimuth = AxisAzimuth(azimuth);
      term.ratio = std::min(1.0, across / along);
      model.terms.push_back(term);
    }
    return model;
  }

 private:
  std::vector<ModelTerm> structures_;
  double nugget_ = 0, rise_ = 0;
};

// The parameters with the longer range along the azimuth, 0 <= azimuth < 180.
std::vector<double> Canonical(std::vector<double> x) {
  if (x[kAcross] > x[kAlong]) {
    std::swap(x[kAlong], x[kAcross]);
    x[kAzimuth] += 90;
  }
  x[kAzimuth] = AxisAzimuth(x[kAzimuth]);
  return x;
}

// Whether the points lie on one line: the smaller axis of their spread is
// nothing beside the larger.
bool OnOneLine(const PropertyPoints& points) {
  const size_t n = points.x.size();
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) mx += points.x[i], my += points.y[i];
  mx /= static_cast<double>(n), my /= static_cast<double>(n);
  double a = 0, b = 0, c = 0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = points.x[i] - mx, dy = points.y[i] - my;
    a += dx * dx, b += dx * dy, c += dy * dy;
  }
  const double larger = (a + c) / 2 + std::hypot((a - c) / 2, b);
  const double smaller = (a + c) / 2 - std::hypot((a - c) / 2, b);
  return !(smaller > 1e-12 * larger);
}

// The standard errors of the azimuth and the ratio at x, the maximum of the
// likelihood: with f = -2 log L, H its Hessian there (by central
// differences) and s_i the gradient of point i's term of f, the robust
// (sandwich) covariance of the parameters H^-1 (sum of s_i s_i') H^-1,
// which stays honest where the model is not quite the field's; under the
// model it is 2 H^-1, the inverse of the observed information. Where the
// nugget's share has no curvature of its own (a share at its bound), it is
// held at its value. Infinite where H is not positive definite.
void StandardErrors(
    const std::function<double(const std::vector<double>&)>& f,
    const std::function<bool(const std::vector<double>&, std::vector<double>&)>& pointTerms,
    const std::vector<double>& x, double ratio, double& azimuthError, double& ratioError) {
  azimuthError = ratioError = std::numeric_limits<double>::infinity();
  const double centre = f(x);
  Eigen::Matrix4d h;
  auto moved = [&](int i, double di, int j, double dj) {
    std::vector<double> y = x;
    y[i] += di;
    if (j >= 0) y[j] += dj;
    return y;
  };
  for (int i = 0; i < kParameters; ++i) {
    const double s = kCurvatureSteps[i];
    h(i, i) = (f(moved(i, s, -1, 0)) - 2 * centre + f(moved(i, -s, -1, 0))) / (s * s);
    for (int j = 0; j < i; ++j) {
      const double t = kCurvatureSteps[j];
      h(i, j) = h(j, i) = (f(moved(i, s, j, t)) - f(moved(i, s, j, -t)) - f(moved(i, -s, j, t)) +
                           f(moved(i, -s, j, -t))) /
                          (4 * s * t);
    }
  }
  if (!h.allFinite()) return;
  // The points' scores.
  std::vector<std::vector<double>> scores(kParameters);
  std::vector<double> up, down;
  for (int i = 0; i < kParameters; ++i) {
    const double s = kCurvatureSteps[i];
    if (!pointTerms(moved(i, s, -1, 0), up) || !pointTerms(moved(i, -s, -1, 0), down)) return;
    scores[i].resize(up.size());
    for (size_t k = 0; k < up.size(); ++k) scores[i][k] = (up[k] - down[k]) / (2 * s);
  }
  Eigen::Matrix4d spread = Eigen::Matrix4d::Zero();
  for (size_t k = 0; k < scores[0].size(); ++k) {
    Eigen::Vector4d g;
    for (int i = 0; i < kParameters; ++i) g(i) = scores[i][k];
    spread += g * g.transpose();
  }
  Eigen::Matrix3d covariance;
  const Eigen::LLT<Eigen::Matrix4d> full(h);
  if (full.info() == Eigen::Success) {
    const Eigen::Matrix4d inverse = full.solve(Eigen::Matrix4d::Identity());
    covariance = (inverse * spread * inverse).topLeftCorner<3, 3>();
  } else {
    const Eigen::LLT<Eigen::Matrix3d> fixedShare(h.topLeftCorner<3, 3>());
    if (fixedShare.info() != Eigen::Success) return;
    const Eigen::Matrix3d inverse = fixedShare.solve(Eigen::Matrix3d::Identity());
    covariance = inverse * spread.topLeftCorner<3, 3>() * inverse;
  }
  const double logRatioVariance =
      covariance(kAlong, kAlong) + covariance(kAcross, kAcross) - 2 * covariance(kAlong, kAcross);
  if (!(covariance(kAzimuth, kAzimuth) > 0) || !(logRatioVariance > 0)) return;
  azimuthError = std::sqrt(covariance(kAzimuth, kAzimuth));
  ratioError = ratio * std::sqrt(logRatioVariance);
}

VariogramModelKind SimpleKindOf(const VariogramFit& fit) {
  return fit.simple ? fit.model.kind : VariogramModelKind::kSpherical;
}

}  // namespace

bool HasEstimate(const AnisotropyEstimate& estimate) {
  return estimate.status == AnisotropyStatus::kOk ||
         estimate.status == AnisotropyStatus::kNoDirection;
}

AnisotropyEstimate EstimateAnisotropy(const PropertyPoints& points,
                                      const VariogramFit& omnidirectional,
                                      const RunControl& control) {
  AnisotropyEstimate estimate;
  const TurnedModel shape(omnidirectional.nested);
  if (omnidirectional.status != FitStatus::kOk || !HasSill(omnidirectional.nested) ||
      !shape.Usable()) {
    estimate.status = AnisotropyStatus::kNoModel;
    return estimate;
  }
  estimate.modelName = SummariseFit(omnidirectional).model;
  PropertyPoints valued;
  for (size_t i = 0; i < points.value.size(); ++i) {
    if (!std::isfinite(points.value[i])) continue;
    valued.x.push_back(points.x[i]);
    valued.y.push_back(points.y[i]);
    valued.value.push_back(points.value[i]);
  }
  if (valued.value.size() < kMinimumAnisotropyPoints) {
    estimate.status = AnisotropyStatus::kTooFewPoints;
    return estimate;
  }
  if (std::all_of(valued.value.begin(), valued.value.end(),
                  [&](double v) { return v == valued.value.front(); })) {
    estimate.status = AnisotropyStatus::kNoModel;
    return estimate;
  }
  if (OnOneLine(valued)) {
    estimate.status = AnisotropyStatus::kOneDirection;
    return estimate;
  }

  const VecchiaLikelihood likelihood(valued, RunThreads(control.threads));
  const std::function<double(const std::vector<double>&)> deviance =
      [&](const std::vector<double>& x) {
        // A cancelled search runs out at once on values that are all alike.
        if (control.Cancelled()) return HUGE_VAL;
        return likelihood.Deviance(shape.At(x));
      };

  // Starts around the compass, the geometric mean of the two ranges at the
  // fit's, then the simplex from the best of them.
  const double share =
      std::clamp(shape.NuggetShare(), kSmallestStartShare, 1 - kSmallestStartShare);
  std::vector<std::pair<double, std::vector<double>>> starts;
  for (double azimuth = 0; azimuth < 180; azimuth += kStartAzimuthStep) {
    for (double ratio : kStartRatios) {
      const std::vector<double> x = {azimuth, -0.5 * std::log(ratio), 0.5 * std::log(ratio),
                                     Logit(share)};
      starts.push_back({deviance(x), x});
    }
  }
  std::stable_sort(starts.begin(), starts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  SimplexMinimum best{starts.front().second, starts.front().first};
  for (int s = 0; s < kRefinedStarts && s < static_cast<int>(starts.size()); ++s) {
    const SimplexMinimum m = FindSimplexMinimum(deviance, starts[s].second, kSimplexSteps,
                                                kSimplexTolerance, kSimplexEvaluations);
    if (m.value < best.value) best = m;
  }
  // Once more from where the best ended: a simplex that has shrunk early
  // opens again.
  const SimplexMinimum again =
      FindSimplexMinimum(deviance, best.x, kSimplexSteps, kSimplexTolerance, kSimplexEvaluations);
  if (again.value < best.value) best = again;
  if (!std::isfinite(best.value)) {
    estimate.status = AnisotropyStatus::kNoModel;
    return estimate;
  }

  const std::vector<double> x = Canonical(best.x);
  double sill = 0, mean = 0;
  estimate.deviance = likelihood.Deviance(shape.At(x), &sill, &mean);
  estimate.nested = shape.At(x, sill);
  estimate.points = likelihood.points();
  double major = 0;
  for (const ModelTerm& term : estimate.nested.terms) {
    if (term.kind == TermKind::kNugget) {
      estimate.model.model.nugget += term.partialSill;
      continue;
    }
    estimate.model.model.partialSill += term.partialSill;
    major = std::max(major, term.range);
    estimate.model.azimuth = term.azimuth;
    estimate.model.ratio = term.ratio;
  }
  estimate.model.model.kind = SimpleKindOf(omnidirectional);
  estimate.model.model.range = major;
  const auto pointTerms = [&](const std::vector<double>& at, std::vector<double>& terms) {
    return likelihood.PointTerms(shape.At(at), mean, sill, terms);
  };
  StandardErrors(deviance, pointTerms, x, estimate.model.ratio, estimate.azimuthError,
                 estimate.ratioError);
  const bool standsOut = estimate.model.ratio + kRatioErrors * estimate.ratioError < 1;
  estimate.status = standsOut ? AnisotropyStatus::kOk : AnisotropyStatus::kNoDirection;
  return estimate;
}

const char* AnisotropyStatusText(AnisotropyStatus status) {
  switch (status) {
    case AnisotropyStatus::kOk:
      return "";
    case AnisotropyStatus::kNoDirection:
      return "No direction stands out: the ratio lies within three standard errors of 1, so "
             "the property may be taken as isotropic.";
    case AnisotropyStatus::kNoModel:
      return "No anisotropy estimate: the omnidirectional fit gives no model with a sill and a "
             "partial sill above 0.";
    case AnisotropyStatus::kTooFewPoints:
      return "No anisotropy estimate: fewer than 30 points hold a value.";
    case AnisotropyStatus::kOneDirection:
      return "No anisotropy estimate: the points all lie on one line.";
  }
  return "";
}
