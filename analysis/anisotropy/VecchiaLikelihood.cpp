#include "analysis/anisotropy/VecchiaLikelihood.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <random>
#include <utility>

#include "analysis/fit/ShapeTable.h"

namespace {

// The order of the points, and the subset of a large property, come from
// this seed: the same points give the same likelihood in every run.
constexpr uint64_t kOrderSeed = 0x5eed0fd1a1c;

// The shapes of Mat and Ste read from a table over ln x, x = h / range,
// from x = e^kTableLow up to e^kTableHigh (where the shape is 1 to the last
// bit); beyond it they are worked out directly. kTableNodes nodes a unit
// put the interpolation's error near 1e-9 of the sill, far below what
// moves the likelihood.
constexpr double kTableLow = -18.0;
constexpr double kTableHigh = 7.0;
constexpr int kTableNodes = 164;

// A thread takes a share of at least this many points.
constexpr size_t kPointsPerThread = 200;

using Small = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kVecchiaNeighbours,
                            kVecchiaNeighbours>;
using SmallVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kVecchiaNeighbours, 1>;

double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

}  // namespace

class VecchiaLikelihood::Correlation {
 public:
  explicit Correlation(const NestedModel& shape) {
    for (const ModelTerm& term : shape.terms) {
      Term t;
      t.term = term;
      t.sine = std::sin(Radians(term.azimuth));
      t.cosine = std::cos(Radians(term.azimuth));
      t.stretch = 1 / term.ratio;
      t.inverseRange = term.kind == TermKind::kPower ? 1 : 1 / term.range;
      if (IsDearShape(term.kind)) {
        t.table.emplace(term, std::exp(kTableLow), std::exp(kTableHigh), kTableNodes);
      }
      terms_.push_back(std::move(t));
    }
  }

  // 1 - g(dx, dy); 1 at (0, 0). The nugget adds its share beyond 0; a
  // term with the anisotropy of the one before takes its distance.
  double operator()(double dx, double dy) const {
    if (dx == 0 && dy == 0) return 1;
    double gamma = 0, h = 0;
    const Term* geometry = nullptr;
    for (const Term& t : terms_) {
      if (t.term.kind == TermKind::kNugget) {
        gamma += t.term.partialSill;
        continue;
      }
      if (geometry == nullptr || geometry->sine != t.sine || geometry->cosine != t.cosine ||
          geometry->stretch != t.stretch) {
        const double u = dx * t.sine + dy * t.cosine;
        const double v = (-dx * t.cosine + dy * t.sine) * t.stretch;
        h = std::sqrt(u * u + v * v);
        geometry = &t;
      }
      const double x = h * t.inverseRange;
      gamma += t.term.partialSill * (t.table ? (*t.table)(x) : TermShape(t.term, x));
    }
    return 1 - gamma;
  }

 private:
  struct Term {
    ModelTerm term;
    double sine = 0, cosine = 1, stretch = 1, inverseRange = 1;
    std::optional<ShapeTable> table;
  };

  std::vector<Term> terms_;
};

VecchiaLikelihood::VecchiaLikelihood(const PropertyPoints& points, int threads) {
  std::vector<size_t> order;
  for (size_t i = 0; i < points.value.size(); ++i) {
    if (std::isfinite(points.value[i]) && std::isfinite(points.x[i]) &&
        std::isfinite(points.y[i])) {
      order.push_back(i);
    }
  }
  std::mt19937_64 random(kOrderSeed);
  std::shuffle(order.begin(), order.end(), random);
  if (order.size() > kMaxVecchiaPoints) order.resize(kMaxVecchiaPoints);
  for (size_t i : order) {
    x_.push_back(points.x[i]);
    y_.push_back(points.y[i]);
    z_.push_back(points.value[i]);
  }

  // Each point's nearest earlier points (ties to the earlier one).
  const size_t n = x_.size();
  first_.assign(1, 0);
  std::vector<std::pair<double, uint32_t>> distances;
  for (size_t i = 0; i < n; ++i) {
    distances.clear();
    for (size_t j = 0; j < i; ++j) {
      const double dx = x_[i] - x_[j], dy = y_[i] - y_[j];
      distances.push_back({dx * dx + dy * dy, static_cast<uint32_t>(j)});
    }
    const size_t m = std::min<size_t>(kVecchiaNeighbours, i);
    std::partial_sort(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(m),
                      distances.end());
    for (size_t k = 0; k < m; ++k) neighbours_.push_back(distances[k].second);
    first_.push_back(neighbours_.size());
  }
  // A thread a few hundred points at least: fewer would wait more than work.
  const size_t most = std::max<size_t>(1, n / kPointsPerThread);
  workers_ = std::make_unique<PointWorkers>(
      static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(1, threads)), most)));
}

bool VecchiaLikelihood::Conditionals(const NestedModel& shape, std::vector<double>& a,
                                     std::vector<double>& b, std::vector<double>& v) const {
  const Correlation correlation(shape);
  const size_t n = x_.size();
  a.resize(n);
  b.resize(n);
  v.resize(n);
  std::atomic<bool> failed{false};
  workers_->For(n, [&](size_t begin, size_t end) {
    Small c;
    SmallVector k, w, values;
    Eigen::LLT<Small> llt;
    for (size_t i = begin; i < end && !failed.load(std::memory_order_relaxed); ++i) {
      const size_t q = first_[i + 1] - first_[i];
      const uint32_t* near = &neighbours_[first_[i]];
      if (q == 0) {
        a[i] = z_[i];
        b[i] = 1;
        v[i] = 1;
        continue;
      }
      const Eigen::Index m = static_cast<Eigen::Index>(q);
      c.resize(m, m);
      k.resize(m);
      values.resize(m);
      for (Eigen::Index s = 0; s < m; ++s) {
        const size_t ps = near[s];
        c(s, s) = 1;
        k(s) = correlation(x_[i] - x_[ps], y_[i] - y_[ps]);
        values(s) = z_[ps];
        for (Eigen::Index t = 0; t < s; ++t) {
          const size_t pt = near[t];
          c(s, t) = c(t, s) = correlation(x_[ps] - x_[pt], y_[ps] - y_[pt]);
        }
      }
      llt.compute(c);
      if (llt.info() != Eigen::Success) {
        failed = true;
        return;
      }
      w = llt.solve(k);
      a[i] = z_[i] - w.dot(values);
      b[i] = 1 - w.sum();
      v[i] = 1 - w.dot(k);
      if (!(v[i] > 0) || !std::isfinite(a[i])) failed = true;
    }
  });
  return !failed;
}

double VecchiaLikelihood::Deviance(const NestedModel& shape, double* variance, double* mean) const {
  std::vector<double> a, b, v;
  if (!Conditionals(shape, a, b, v)) return HUGE_VAL;
  const size_t n = x_.size();
  double ab = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += a[i] * b[i] / v[i];
    bb += b[i] * b[i] / v[i];
  }
  const double best = bb > 0 ? ab / bb : 0;
  double squares = 0, logVariances = 0;
  for (size_t i = 0; i < n; ++i) {
    const double r = a[i] - best * b[i];
    squares += r * r / v[i];
    logVariances += std::log(v[i]);
  }
  if (!(squares > 0)) return HUGE_VAL;
  const double count = static_cast<double>(n);
  if (variance != nullptr) *variance = squares / count;
  if (mean != nullptr) *mean = best;
  return logVariances + count * std::log(squares / count);
}

bool VecchiaLikelihood::PointTerms(const NestedModel& shape, double mean, double variance,
                                   std::vector<double>& terms) const {
  std::vector<double> a, b, v;
  if (!Conditionals(shape, a, b, v) || !(variance > 0)) return false;
  terms.resize(x_.size());
  for (size_t i = 0; i < x_.size(); ++i) {
    const double r = a[i] - mean * b[i];
    terms[i] = std::log(variance * v[i]) + r * r / (variance * v[i]);
  }
  return true;
}
