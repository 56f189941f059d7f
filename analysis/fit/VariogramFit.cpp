#include "analysis/fit/VariogramFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "analysis/fit/FitClasses.h"
#include "analysis/fit/LogScaleMinimum.h"

namespace {

constexpr size_t kMinimumClasses = 3;
// Grid density of the range search: neighbouring ranges differ by 2.3 %. The
// model shapes change smoothly with h / a, so a basin of the WSSE over the
// range spans a good part of a decade; a fit of 100 classes takes about half
// a millisecond at this density (bench/variogram_fit_bench).
constexpr int kPointsPerDecade = 100;

// The scaled classes with the closed-form sills of a one-structure fit.
class ScaledClasses : public FitClasses {
 public:
  explicit ScaledClasses(const std::vector<VariogramClass>& classes)
      : FitClasses(classes), lag_(lags()), weight_(weights()), gamma_(gammas()) {
    shape_.resize(lag_.size());
  }

  // The best nugget and partial sill for `range`, in scaled units, and their
  // scaled WSSE. The problem is convex, so its minimum over the quadrant
  // nugget >= 0, partial sill >= 0 is the unconstrained minimum when that
  // lies inside, and otherwise the better of the two edge minima.
  VariogramFit Solve(VariogramModelKind kind, double range) {
    const size_t n = Count();
    for (size_t k = 0; k < n; ++k) shape_[k] = ModelShape(kind, lag_[k] / range);
    double sw = 0, swf = 0, swg = 0, swff = 0, swfg = 0;
    for (size_t k = 0; k < n; ++k) {
      const double w = weight_[k], f = shape_[k], g = gamma_[k];
      sw += w;
      swf += w * f;
      swg += w * g;
      swff += w * f * f;
      swfg += w * f * g;
    }
    const double fMean = swf / sw, gMean = swg / sw;
    // Centred sums for the unconstrained solution: no cancellation.
    double sff = 0, sfg = 0;
    for (size_t k = 0; k < n; ++k) {
      const double df = shape_[k] - fMean;
      sff += weight_[k] * df * df;
      sfg += weight_[k] * df * (gamma_[k] - gMean);
    }

    VariogramFit best;
    best.status = FitStatus::kOk;
    best.model.kind = kind;
    best.model.range = range;
    bool found = false;
    // In this order, so that a tie keeps the simpler model: no partial sill,
    // then both, then no nugget.
    auto consider = [&](double nugget, double partialSill) {
      if (!(nugget >= 0) || !(partialSill >= 0) || !std::isfinite(nugget) ||
          !std::isfinite(partialSill)) {
        return;
      }
      const double wsse = ScaledError(nugget, partialSill);
      if (!found || wsse < best.wsse) {
        best.model.nugget = nugget;
        best.model.partialSill = partialSill;
        best.wsse = wsse;
        found = true;
      }
    };
    consider(std::max(0.0, gMean), 0);
    if (sff > 0) {
      const double partialSill = sfg / sff;
      consider(gMean - partialSill * fMean, partialSill);
    }
    if (swff > 0) consider(0, std::max(0.0, swfg / swff));
    return best;
  }

  // Back to the units of the data: the sills scaled back, the WSSE summed
  // in the data's units as the classes give it (FitClasses::Unscaled).
  void Unscale(VariogramFit& fit, const std::vector<VariogramClass>& classes) const {
    const Wsse scaledWsse = fit.wsse;
    fit.model.nugget *= gammaScale();
    fit.model.partialSill *= gammaScale();
    fit.wsse = Unscaled(scaledWsse, WeightedSquaredError(classes, fit.model));
  }

 private:
  // Sum of w (g - nugget - partialSill f)^2 over the shapes of the last Solve.
  double ScaledError(double nugget, double partialSill) const {
    double sum = 0;
    for (size_t k = 0; k < Count(); ++k) {
      const double r = gamma_[k] - nugget - partialSill * shape_[k];
      sum += weight_[k] * r * r;
    }
    return sum;
  }

  const std::vector<double>& lag_;
  const std::vector<double>& weight_;
  const std::vector<double>& gamma_;
  std::vector<double> shape_;
};

VariogramFit Failed(FitStatus status, VariogramModelKind kind) {
  VariogramFit fit;
  fit.status = status;
  fit.model.kind = kind;
  return fit;
}

}  // namespace

double WeightedSquaredError(const std::vector<VariogramClass>& classes,
                            const VariogramModel& model) {
  double sum = 0;
  for (const VariogramClass& c : classes) {
    const double weight = UsableWeight(c);
    if (!(weight > 0)) continue;
    const double r = c.semivariance - ModelValue(model, c.lag);
    sum += weight * r * r;
  }
  return sum;
}

double WeightedSquaredError(const std::vector<VariogramClass>& classes, const NestedModel& model) {
  double sum = 0;
  for (const VariogramClass& c : classes) {
    const double weight = UsableWeight(c);
    if (!(weight > 0)) continue;
    const double r = c.semivariance - NestedValueAt(model, c.lag);
    sum += weight * r * r;
  }
  return sum;
}

VariogramFit FitSillsForRange(const std::vector<VariogramClass>& classes, VariogramModelKind kind,
                              double range) {
  ScaledClasses scaled(classes);
  if (scaled.Count() == 0) return Failed(FitStatus::kTooFewClasses, kind);
  VariogramFit fit = scaled.Solve(kind, range);
  scaled.Unscale(fit, classes);
  fit.nested = NestedModelOf(fit.model);
  return fit;
}

VariogramFit FitVariogram(const std::vector<VariogramClass>& classes, VariogramModelKind kind) {
  ScaledClasses scaled(classes);
  if (scaled.Count() < kMinimumClasses) return Failed(FitStatus::kTooFewClasses, kind);
  if (scaled.AllZero()) return Failed(FitStatus::kAllZero, kind);

  const double lo = std::max(kRangeBelowSmallestLag * scaled.SmallestLag(), DBL_MIN);
  const double hi = std::min(kRangeBeyondLargestLag * scaled.LargestLag(), DBL_MAX);
  const LogScaleMinimum best = FindLogScaleMinimum(
      [&](double range) { return static_cast<double>(scaled.Solve(kind, range).wsse); }, lo, hi,
      kPointsPerDecade);
  VariogramFit fit = scaled.Solve(kind, best.x);
  scaled.Unscale(fit, classes);
  if (!std::isfinite(fit.model.nugget) || !std::isfinite(fit.model.partialSill)) {
    return Failed(FitStatus::kOverflow, kind);
  }
  fit.nested = NestedModelOf(fit.model);
  return fit;
}

VariogramFit FitBestVariogram(const std::vector<VariogramClass>& classes) {
  VariogramFit best;
  bool found = false;
  for (VariogramModelKind kind : {VariogramModelKind::kSpherical, VariogramModelKind::kExponential,
                                  VariogramModelKind::kGaussian}) {
    const VariogramFit fit = FitVariogram(classes, kind);
    if (fit.status != FitStatus::kOk) {
      // Too few classes or all zero hold for every model alike.
      if (!found && kind == VariogramModelKind::kSpherical) best = fit;
      continue;
    }
    if (!found || fit.wsse < best.wsse) best = fit;
    found = true;
  }
  return best;
}
