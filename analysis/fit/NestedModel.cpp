/*
 * Evaluates a variogram model as a sum of terms and converts fitted one-structure models into that
 * form. NestedValue and NestedValueAt add up TermValue, which turns a separation into the term's
 * own anisotropic distance, divides it by the range and scales TermShape by the partial sill.
 * TermValue stops distances of 0 first, so the shapes can count on x > 0. No state is shared: each
 * function works from its arguments alone.
 */
#include "analysis/fit/NestedModel.h"

#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

// sin and cos of an azimuth, exact at multiples of 90 degrees, where an
// isotropic-looking anisotropy (p = 0 or 90) must not mix the axes.
void SinCos(double degrees, double& s, double& c) {
  // fmod keeps the sign of its first argument, so 450 becomes 90 but -90 stays -90; that is why
  // the quarter turns below are tested in both signs.
  const double reduced = std::fmod(degrees, 360.0);
  if (reduced == 0) {
    s = 0, c = 1;
  } else if (reduced == 90 || reduced == -270) {
    s = 1, c = 0;
  } else if (reduced == 180 || reduced == -180) {
    s = 0, c = -1;
  } else if (reduced == 270 || reduced == -90) {
    s = -1, c = 0;
  } else {
    s = std::sin(Radians(degrees));
    c = std::cos(Radians(degrees));
  }
}

double Matern(double kappa, double x) {
  // The correlation 2^(1-k) / Gamma(k) x^k K_k(x) falls from 1 at x = 0.
  // Near 0, K_k overflows while x^k underflows (their product is NaN), and
  // rounding can take it a few units above 1: both mean a shape of 0.
  const double correlation = std::pow(2.0, 1 - kappa) / std::tgamma(kappa) *
                             std::pow(x, kappa) * std::cyl_bessel_k(kappa, x);
  // The NaN test has to stand on its own: a comparison with NaN is false, so `correlation >= 1`
  // would let it through into the sum.
  if (std::isnan(correlation) || correlation >= 1) return 0;
  return 1 - correlation;
}

// u is the part of the lag along the major axis and v the part across it. Dividing v by a ratio
// below 1 lengthens it: with ratio 0.5, 50 m across count as 100 m. At ratio 1 the rotation cannot
// change the length, so the azimuth is not looked at.
double AnisotropicDistance(const ModelTerm& term, double dx, double dy) {
  if (term.ratio == 1) return std::sqrt(dx * dx + dy * dy);
  double s, c;
  SinCos(term.azimuth, s, c);
  const double u = dx * s + dy * c;
  const double v = (-dx * c + dy * s) / term.ratio;
  return std::sqrt(u * u + v * v);
}

}  // namespace

double TermShape(const ModelTerm& term, double x) {
  switch (term.kind) {
    case TermKind::kNugget:
      return 1;
    case TermKind::kSpherical:
      return ModelShape(VariogramModelKind::kSpherical, x);
    case TermKind::kExponential:
      return ModelShape(VariogramModelKind::kExponential, x);
    case TermKind::kGaussian:
      return ModelShape(VariogramModelKind::kGaussian, x);
    case TermKind::kMatern:
      return Matern(term.kappa, x);
    case TermKind::kStein:
      // With kappa 4 the factor is 2 sqrt(4) = 4, so x = 1.5 is looked up at 6.
      return Matern(term.kappa, 2 * std::sqrt(term.kappa) * x);
    case TermKind::kPower:
      return std::pow(x, term.range);
    case TermKind::kHole:
      // At x = 0 this would be 0 / 0, hence the need for x > 0.
      return 1 - std::sin(x) / x;
  }
  return 0;
}

double TermValue(const ModelTerm& term, double dx, double dy) {
  const double h = AnisotropicDistance(term, dx, dy);
  // Keeps the nugget at 0 at the origin, although its shape is 1 throughout. The negated
  // comparison also sends a NaN distance to 0.
  if (!(h > 0)) return 0;
  // Pow keeps its exponent in `range`, so dividing by it would be meaningless.
  const double x = term.kind == TermKind::kPower ? h : h / term.range;
  return term.partialSill * TermShape(term, x);
}

double NestedValue(const NestedModel& model, double dx, double dy) {
  double gamma = 0;
  for (const ModelTerm& term : model.terms) gamma += TermValue(term, dx, dy);
  return gamma;
}

// Every term is taken along its own azimuth, so where azimuths differ the terms see different
// separations and the sum is not NestedValue in any one direction.
double NestedValueAt(const NestedModel& model, double h) {
  double gamma = 0;
  for (const ModelTerm& term : model.terms) {
    double s, c;
    SinCos(term.azimuth, s, c);
    gamma += TermValue(term, h * s, h * c);
  }
  return gamma;
}

bool HasSill(const NestedModel& model) {
  for (const ModelTerm& term : model.terms) {
    if (term.kind == TermKind::kPower) return false;
  }
  return true;
}

double NestedSill(const NestedModel& model) {
  double sill = 0;
  for (const ModelTerm& term : model.terms) sill += term.partialSill;
  return sill;
}

// A nugget shows as a jump at the origin: with a sill of 0.65 and a nugget of 0.05, C is 0.65 at
// (0, 0) but about 0.60 just beside it.
double NestedCovariance(const NestedModel& model, double dx, double dy) {
  return NestedSill(model) - NestedValue(model, dx, dy);
}

namespace {

TermKind TermKindOf(VariogramModelKind kind) {
  switch (kind) {
    case VariogramModelKind::kSpherical:
      return TermKind::kSpherical;
    case VariogramModelKind::kExponential:
      return TermKind::kExponential;
    case VariogramModelKind::kGaussian:
      return TermKind::kGaussian;
  }
  return TermKind::kSpherical;
}

}  // namespace

// The structure is pushed last, with or without a nugget before it; the anisotropic overload
// relies on this when it sets the azimuth and ratio through back().
NestedModel NestedModelOf(const VariogramModel& model) {
  NestedModel nested;
  if (model.nugget > 0) nested.terms.push_back({TermKind::kNugget, model.nugget});
  nested.terms.push_back({TermKindOf(model.kind), model.partialSill, model.range});
  return nested;
}

NestedModel NestedModelOf(const AnisotropicModel& model) {
  NestedModel nested = NestedModelOf(model.model);
  nested.terms.back().azimuth = model.azimuth;
  nested.terms.back().ratio = model.ratio;
  return nested;
}

const char* TermKindName(TermKind kind) {
  switch (kind) {
    case TermKind::kNugget:
      return "Nug";
    case TermKind::kSpherical:
      return "Sph";
    case TermKind::kExponential:
      return "Exp";
    case TermKind::kGaussian:
      return "Gau";
    case TermKind::kMatern:
      return "Mat";
    case TermKind::kStein:
      return "Ste";
    case TermKind::kPower:
      return "Pow";
    case TermKind::kHole:
      return "Hol";
  }
  return "";
}

bool TakesKappa(TermKind kind) { return kind == TermKind::kMatern || kind == TermKind::kStein; }
