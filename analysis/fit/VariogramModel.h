// Variogram models. Each has a nugget c0 >= 0, a partial sill c >= 0 and a
// range a > 0 (metres); gamma(0) = 0 and, for a lag h > 0:
//   spherical:   c0 + c (1.5 h/a - 0.5 (h/a)^3) for h < a, c0 + c for h >= a
//   exponential: c0 + c (1 - exp(-h/a))
//   gaussian:    c0 + c (1 - exp(-(h/a)^2))
// The practical range, where the model reaches its sill (spherical) or 95 %
// of it, is a, 3a and sqrt(3) a. gstat and most kriging software use the
// same parameterisation, so the numbers can be compared with theirs.
#pragma once

enum class VariogramModelKind { kSpherical, kExponential, kGaussian };

struct VariogramModel {
  VariogramModelKind kind = VariogramModelKind::kSpherical;
  double nugget = 0;       // c0
  double partialSill = 0;  // c
  double range = 1;        // a, metres
};

// The rising part of a model at x = h / a > 0, from 0 toward 1: the model is
// c0 + c x ModelShape(kind, h / a).
double ModelShape(VariogramModelKind kind, double x);
// gamma(h): 0 for h <= 0.
double ModelValue(const VariogramModel& model, double h);
double PracticalRange(const VariogramModel& model);
// "spherical", "exponential", "gaussian".
const char* ModelName(VariogramModelKind kind);
