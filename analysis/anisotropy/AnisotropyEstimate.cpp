#include "analysis/anisotropy/AnisotropyEstimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/fit/LogScaleMinimum.h"
#include "analysis/fit/NelderMead.h"

namespace {

// The coarse search: azimuths every 10 degrees, ratios 0.1 to 1 every 0.1,
// major ranges on a logarithmic grid. A basin of the WSSE spans several grid
// steps in each, so the simplex refinement starts inside the right one.
constexpr int kCoarseAzimuths = 18;
constexpr int kCoarseRatios = 10;
constexpr int kCoarseRangesPerDecade = 15;
// The simplex refinement: the best starts of the coarse search at distinct
// azimuths (local minima of the best WSSE over azimuth), and its stop rule.
constexpr int kRefinedStarts = 3;
constexpr double kSimplexTolerance = 1e-10;
constexpr int kSimplexEvaluations = 2000;
constexpr int kIsotropicRangesPerDecade = 50;
// A cell's semivariance is the mean over separations spread across the
// cell, which near the origin span a wide fan of directions and distances;
// the model is averaged over a 4 x 4 grid of points in the cells within
// kAveragedCells widths of the origin and taken at the centre beyond, where
// it hardly changes across a cell.
constexpr int kCellSubdivisions = 4;
constexpr double kAveragedCells = 3;

double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

// The usable cells, semivariances divided by the variance and weights by
// the largest weight, so the sums are well scaled whatever the units; that
// changes the WSSE by a constant factor only.
class CellFit {
 public:
  CellFit(const std::vector<MapCell>& cells, double cellWidth, double variance,
          const VariogramModel& omni)
      : kind_(omni.kind),
        nugget_(omni.nugget / variance),
        partialSill_(omni.partialSill / variance),
        variance_(variance) {
    for (const MapCell& c : cells) {
      if (c.pairs < kMinimumCellPairs || !std::isfinite(c.gamma)) continue;
      const double h2 = c.dx * c.dx + c.dy * c.dy;
      const double weight = static_cast<double>(c.pairs) / h2;
      const double gamma = c.gamma / variance;
      if (!(h2 > 0) || !std::isfinite(h2) || !std::isfinite(weight) || !std::isfinite(gamma)) {
        continue;
      }
      dx_.push_back(c.dx);
      dy_.push_back(c.dy);
      weight_.push_back(weight);
      gamma_.push_back(gamma);
      weightScale_ = std::max(weightScale_, weight);
      first_.push_back(sampleDx_.size());
      if (h2 <= kAveragedCells * kAveragedCells * cellWidth * cellWidth) {
        for (int i = 0; i < kCellSubdivisions; ++i) {
          for (int j = 0; j < kCellSubdivisions; ++j) {
            sampleDx_.push_back(c.dx + cellWidth * ((i + 0.5) / kCellSubdivisions - 0.5));
            sampleDy_.push_back(c.dy + cellWidth * ((j + 0.5) / kCellSubdivisions - 0.5));
          }
        }
      } else {
        sampleDx_.push_back(c.dx);
        sampleDy_.push_back(c.dy);
      }
    }
    first_.push_back(sampleDx_.size());
    for (double& w : weight_) w /= weightScale_;
    reduced_.resize(sampleDx_.size());
  }

  size_t Count() const { return dx_.size(); }

  // The smallest and largest separation of a usable cell, metres.
  double SmallestLag() const { return std::sqrt(Extreme(false)); }
  double LargestLag() const { return std::sqrt(Extreme(true)); }

  // The smallest eigenvalue of the second moment of the cell centres about
  // the origin: their mean squared distance from the line through the
  // origin that passes closest to them.
  double SpreadAcross() const {
    double a = 0, b = 0, c = 0;
    for (size_t k = 0; k < Count(); ++k) {
      a += dx_[k] * dx_[k];
      b += dx_[k] * dy_[k];
      c += dy_[k] * dy_[k];
    }
    const double n = static_cast<double>(Count());
    a /= n, b /= n, c /= n;
    return (a + c) / 2 - std::hypot((a - c) / 2, b);
  }

  // Sets the reduced distances of the model's points for a major axis at
  // `azimuth` and a minor range of `ratio` x the major one: metres along
  // the major axis, stretched by 1 / ratio across it.
  void Reduce(double azimuth, double ratio) {
    const double s = std::sin(Radians(azimuth)), c = std::cos(Radians(azimuth));
    for (size_t k = 0; k < sampleDx_.size(); ++k) {
      const double u = sampleDx_[k] * s + sampleDy_[k] * c;
      const double v = (sampleDx_[k] * c - sampleDy_[k] * s) / ratio;
      reduced_[k] = std::sqrt(u * u + v * v);
    }
  }
  // The scaled WSSE at the major range a1 over the last Reduce.
  double ReducedWsse(double a1) const {
    double sum = 0;
    for (size_t k = 0; k < Count(); ++k) {
      double shape = 0;
      for (size_t i = first_[k]; i < first_[k + 1]; ++i) {
        shape += ModelShape(kind_, reduced_[i] / a1);
      }
      shape /= static_cast<double>(first_[k + 1] - first_[k]);
      const double r = gamma_[k] - nugget_ - partialSill_ * shape;
      sum += weight_[k] * r * r;
    }
    return sum;
  }
  // The scaled WSSE with the range a1 along `azimuth` and a2 across it.
  double Wsse(double azimuth, double a1, double a2) {
    Reduce(azimuth, a2 / a1);
    return ReducedWsse(a1);
  }
  // The WSSE in the data's units.
  double Unscaled(double scaledWsse) const {
    return scaledWsse * weightScale_ * variance_ * variance_;
  }

 private:
  double Extreme(bool largest) const {
    double e = largest ? 0 : HUGE_VAL;
    for (size_t k = 0; k < Count(); ++k) {
      const double h2 = dx_[k] * dx_[k] + dy_[k] * dy_[k];
      e = largest ? std::max(e, h2) : std::min(e, h2);
    }
    return e;
  }

  VariogramModelKind kind_;
  double nugget_, partialSill_, variance_;
  double weightScale_ = 0;
  std::vector<double> dx_, dy_, weight_, gamma_;
  // The points at which the model is taken for cell k: first_[k] up to
  // first_[k + 1]; their reduced distances after the last Reduce.
  std::vector<size_t> first_;
  std::vector<double> sampleDx_, sampleDy_, reduced_;
};

struct Candidate {
  double wsse = HUGE_VAL;
  double azimuth = 0, a1 = 1, a2 = 1;  // a1 along the azimuth, a2 across it
};

// The best (ratio, range) per coarse azimuth.
std::vector<Candidate> CoarseProfile(CellFit& fit, double lo, double hi) {
  const int ranges = 1 + static_cast<int>(std::ceil(std::log10(hi / lo) * kCoarseRangesPerDecade));
  std::vector<Candidate> profile(kCoarseAzimuths);
  for (int i = 0; i < kCoarseAzimuths; ++i) {
    Candidate& best = profile[i];
    const double azimuth = 180.0 * i / kCoarseAzimuths;
    for (int j = 1; j <= kCoarseRatios; ++j) {
      const double ratio = static_cast<double>(j) / kCoarseRatios;
      fit.Reduce(azimuth, ratio);
      for (int k = 0; k < ranges; ++k) {
        const double a1 = lo * std::pow(hi / lo, static_cast<double>(k) / (ranges - 1));
        const double wsse = fit.ReducedWsse(a1);
        if (wsse < best.wsse) best = {wsse, azimuth, a1, a1 * ratio};
      }
    }
  }
  return profile;
}

// The starts for the refinement: the local minima of the profile over
// azimuth (which wraps at 180 degrees), best first.
std::vector<Candidate> Starts(const std::vector<Candidate>& profile) {
  std::vector<Candidate> starts;
  const int n = static_cast<int>(profile.size());
  for (int i = 0; i < n; ++i) {
    const Candidate& before = profile[(i + n - 1) % n];
    const Candidate& after = profile[(i + 1) % n];
    if (profile[i].wsse <= before.wsse && profile[i].wsse <= after.wsse) {
      starts.push_back(profile[i]);
    }
  }
  std::sort(starts.begin(), starts.end(),
            [](const Candidate& a, const Candidate& b) { return a.wsse < b.wsse; });
  if (starts.size() > kRefinedStarts) starts.resize(kRefinedStarts);
  return starts;
}

Candidate Refine(CellFit& fit, const Candidate& start, double lo, double hi) {
  const double tLo = std::log(lo), tHi = std::log(hi);
  const auto range = [&](double t) { return std::exp(std::clamp(t, tLo, tHi)); };
  const SimplexMinimum m = FindSimplexMinimum(
      [&](const std::vector<double>& x) { return fit.Wsse(x[0], range(x[1]), range(x[2])); },
      {start.azimuth, std::log(start.a1), std::log(start.a2)}, {5.0, 0.1, 0.1}, kSimplexTolerance,
      kSimplexEvaluations);
  Candidate refined{m.value, m.x[0], range(m.x[1]), range(m.x[2])};
  return refined.wsse < start.wsse ? refined : start;
}

}  // namespace

bool HasEstimate(const AnisotropyEstimate& estimate) {
  return estimate.status == AnisotropyStatus::kOk ||
         estimate.status == AnisotropyStatus::kNoDirection;
}

AnisotropyEstimate EstimateAnisotropy(const std::vector<MapCell>& cells, double cellWidth,
                                      double variance, const VariogramFit& omnidirectional) {
  AnisotropyEstimate estimate;
  const VariogramModel& omni = omnidirectional.model;
  estimate.model.model = omni;
  if (omnidirectional.status != FitStatus::kOk || !(omni.partialSill > 0) ||
      !std::isfinite(omni.partialSill) || !std::isfinite(omni.nugget) || !(omni.range > 0) ||
      !std::isfinite(omni.range) || !(variance > 0) || !std::isfinite(variance)) {
    estimate.status = AnisotropyStatus::kNoModel;
    return estimate;
  }
  // A width that is no width leaves every cell at its centre and the test
  // for a single line below to the spread of the centres alone.
  const double width = cellWidth > 0 && std::isfinite(cellWidth) ? cellWidth : 0;
  CellFit fit(cells, width, variance, omni);
  if (fit.Count() < kMinimumCells) {
    estimate.status = AnisotropyStatus::kTooFewCells;
    return estimate;
  }
  // Collinear points put every separation on one line through the origin,
  // so every usable cell touches it and its centre lies within half a
  // diagonal, W / sqrt(2), of it.
  if (fit.SpreadAcross() <= width * width / 2) {
    estimate.status = AnisotropyStatus::kOneDirection;
    return estimate;
  }

  const double lo = std::min(kRangeBelowSmallestLag * fit.SmallestLag(), omni.range);
  const double hi = std::max(kRangeBeyondLargestLag * fit.LargestLag(), omni.range);
  Candidate best;
  for (const Candidate& start : Starts(CoarseProfile(fit, lo, hi))) {
    const Candidate refined = Refine(fit, start, lo, hi);
    if (refined.wsse < best.wsse) best = refined;
  }
  const LogScaleMinimum isotropic = FindLogScaleMinimum([&](double a) { return fit.Wsse(0, a, a); },
                                                        lo, hi, kIsotropicRangesPerDecade);
  if (isotropic.value < best.wsse) best = {isotropic.value, 0, isotropic.x, isotropic.x};

  // The major axis is the one with the longer range.
  double azimuth = best.azimuth, major = best.a1, minor = best.a2;
  if (minor > major) {
    std::swap(major, minor);
    azimuth += 90;
  }
  estimate.model.model.range = major;
  estimate.model.azimuth = AxisAzimuth(azimuth);
  estimate.model.ratio = std::min(1.0, minor / major);
  estimate.wsse = fit.Unscaled(best.wsse);
  estimate.isotropicWsse = fit.Unscaled(isotropic.value);
  const bool flat = !(best.wsse < kFlatObjective * isotropic.value);
  estimate.status = estimate.model.ratio > kIsotropicRatio || flat ? AnisotropyStatus::kNoDirection
                                                                   : AnisotropyStatus::kOk;
  return estimate;
}

const char* AnisotropyStatusText(AnisotropyStatus status) {
  switch (status) {
    case AnisotropyStatus::kOk:
      return "";
    case AnisotropyStatus::kNoDirection:
      return "No direction stands out: the ratio is close to 1 or the estimate is unstable, so "
             "the property may be taken as isotropic.";
    case AnisotropyStatus::kNoModel:
      return "No anisotropy estimate: the omnidirectional fit gives no model with a partial sill.";
    case AnisotropyStatus::kTooFewCells:
      return "No anisotropy estimate: fewer than 12 map cells hold 5 pairs or more.";
    case AnisotropyStatus::kOneDirection:
      return "No anisotropy estimate: the pairs of points all lie in one direction.";
  }
  return "";
}
