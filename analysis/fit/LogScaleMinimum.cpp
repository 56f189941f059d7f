#include "analysis/fit/LogScaleMinimum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Golden-section steps stop when the bracket is this narrow in ln x.
constexpr double kLogTolerance = 1e-10;

// f at e^t, NaN taken as +infinity; keeps the best point seen. The ends of
// the bracket are evaluated at lo and hi exactly, and no point beyond them.
class Tracked {
 public:
  Tracked(const std::function<double(double)>& f, double lo, double hi)
      : f_(f), lo_(lo), hi_(hi), tLo_(std::log(lo)), tHi_(std::log(hi)) {}
  double tLo() const { return tLo_; }
  double tHi() const { return tHi_; }
  double operator()(double t) {
    const double x = t <= tLo_ ? lo_ : t >= tHi_ ? hi_ : std::clamp(std::exp(t), lo_, hi_);
    double value = f_(x);
    if (std::isnan(value)) value = kInfinity;
    if (value < best_.value) best_ = {x, value};
    return value;
  }
  const LogScaleMinimum& best() const { return best_; }

 private:
  const std::function<double(double)>& f_;
  double lo_, hi_, tLo_, tHi_;
  LogScaleMinimum best_{0, kInfinity};
};

// Golden-section search for a minimum of f on [a, b] (in ln x).
void GoldenSection(Tracked& f, double a, double b) {
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double fc = f(c);
  double fd = f(d);
  while (b - a > kLogTolerance) {
    if (fc <= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = f(d);
    }
  }
}

}  // namespace

LogScaleMinimum FindLogScaleMinimum(const std::function<double(double)>& f, double lo, double hi,
                                    int pointsPerDecade) {
  Tracked tracked(f, lo, std::max(lo, hi));
  const double tLo = tracked.tLo();
  const double tHi = tracked.tHi();
  const double decades = (tHi - tLo) / std::log(10.0);
  const int steps =
      std::max(1, static_cast<int>(std::ceil(decades * std::max(1, pointsPerDecade))));
  std::vector<double> t(steps + 1), value(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    t[i] = i == steps ? tHi : tLo + (tHi - tLo) * i / steps;
    value[i] = tracked(t[i]);
  }

  // Grid minima: lower than the point before (the first of a level run),
  // no higher than the point after.
  std::vector<int> minima;
  for (int i = 0; i <= steps; ++i) {
    const bool belowPrevious = i == 0 || value[i] < value[i - 1];
    const bool notAboveNext = i == steps || value[i] <= value[i + 1];
    if (belowPrevious && notAboveNext && value[i] < kInfinity) minima.push_back(i);
  }
  std::stable_sort(minima.begin(), minima.end(), [&](int a, int b) { return value[a] < value[b]; });
  if (minima.size() > kRefinedMinima) minima.resize(kRefinedMinima);
  for (int i : minima) {
    GoldenSection(tracked, t[std::max(0, i - 1)], t[std::min(steps, i + 1)]);
  }
  LogScaleMinimum best = tracked.best();
  if (best.value == kInfinity) best = {lo, kInfinity};
  return best;
}
