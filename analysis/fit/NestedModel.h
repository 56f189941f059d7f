// A variogram model as a sum of terms, as gstat's vgm() builds one: each term
// a partial sill s and a kind f of unit sill with f(0) = 0, its range a and,
// optionally, a geometric anisotropy (p, r) of its own. For a separation
// (dx, dy) in metres (east, north) a term sees the anisotropic distance
//   h' = sqrt((dx sin p + dy cos p)^2 + ((-dx cos p + dy sin p) / r)^2),
// p the major azimuth in degrees clockwise from North and 0 < r <= 1 the
// minor/major range ratio, and the model is gamma = sum of s f(h' / a).
// The nugget term is 0 at h = 0 and s beyond. The kinds, for x = h / a:
//   Nug  nugget         1 for h > 0
//   Sph  spherical      1.5 x - 0.5 x^3 for x < 1, 1 beyond
//   Exp  exponential    1 - exp(-x)
//   Gau  gaussian       1 - exp(-x^2)
//   Mat  Matern         1 - 2^(1-k) / Gamma(k) x^k K_k(x), smoothness k > 0
//   Ste  Matern, Stein  Mat with x replaced by 2 sqrt(k) x
//   Pow  power          h^a, 0 < a <= 2 (the range slot holds the exponent; no sill)
//   Hol  hole effect    1 - sin(x) / x
// (K_k the modified Bessel function of the second kind.) These are gstat's
// definitions, so models move between the two as they are.
#pragma once

#include <vector>

#include "analysis/fit/AnisotropicModel.h"
#include "analysis/fit/VariogramModel.h"

enum class TermKind { kNugget, kSpherical, kExponential, kGaussian, kMatern, kStein, kPower, kHole };

struct ModelTerm {
  TermKind kind = TermKind::kNugget;
  double partialSill = 0;  // s >= 0
  double range = 0;        // a > 0, metres; the exponent for Pow; unused for Nug
  double kappa = 0;        // smoothness k > 0, for Mat and Ste only
  double azimuth = 0;      // p, degrees clockwise from North
  double ratio = 1;        // r, 0 < r <= 1; 1: isotropic
};

struct NestedModel {
  std::vector<ModelTerm> terms;
};

// The kind's unit-sill shape f at x > 0, where x = h / range, except for
// Pow, whose x is the distance h itself (f = h^range); 1 for the nugget.
double TermShape(const ModelTerm& term, double x);
// s f at the anisotropic distance of (dx, dy); 0 at (0, 0).
double TermValue(const ModelTerm& term, double dx, double dy);
// gamma(dx, dy): the sum of the terms in their order; 0 at (0, 0).
double NestedValue(const NestedModel& model, double dx, double dy);
// gamma at distance h along the major axis of every term (for an isotropic
// model, simply at distance h); 0 for h <= 0.
double NestedValueAt(const NestedModel& model, double h);
// Whether the model has a sill: no Pow term.
bool HasSill(const NestedModel& model);
// The sill, the sum of the partial sills (a Pow term's s is not one: only
// meaningful when HasSill).
double NestedSill(const NestedModel& model);
// C(dx, dy) = sill - gamma(dx, dy), the covariance kriging works with;
// C(0, 0) = sill. Only meaningful when HasSill.
double NestedCovariance(const NestedModel& model, double dx, double dy);

// The nested form of a fitted one-structure model: a nugget term (when the
// nugget is above 0) and the structure. For the anisotropic model the
// structure carries the azimuth and ratio.
NestedModel NestedModelOf(const VariogramModel& model);
NestedModel NestedModelOf(const AnisotropicModel& model);

// The notation's name of a kind ("Nug", "Sph", ...), and whether it takes a
// smoothness.
const char* TermKindName(TermKind kind);
bool TakesKappa(TermKind kind);
