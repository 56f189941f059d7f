/*
 * Evaluates the three variogram curves as a unit shape scaled by partial sill and lifted by
 * nugget, and gives each kind's practical range and name.
 */
#include "analysis/fit/VariogramModel.h"

#include <cmath>

double ModelShape(VariogramModelKind kind, double x) {
  switch (kind) {
    case VariogramModelKind::kSpherical:
      return x < 1 ? 1.5 * x - 0.5 * x * x * x : 1.0;
    case VariogramModelKind::kExponential:
      // expm1 keeps the digits that 1 - exp(-x) would cancel away when x is tiny, as at ranges far
      // above the lags.
      return -std::expm1(-x);
    case VariogramModelKind::kGaussian:
      return -std::expm1(-x * x);
  }
  return 0;
}

double ModelValue(const VariogramModel& model, double h) {
  // The negated test also sends a NaN lag to 0.
  if (!(h > 0)) return 0;
  return model.nugget + model.partialSill * ModelShape(model.kind, h / model.range);
}

double PracticalRange(const VariogramModel& model) {
  switch (model.kind) {
    case VariogramModelKind::kSpherical:
      return model.range;
    case VariogramModelKind::kExponential:
      return 3 * model.range;
    case VariogramModelKind::kGaussian:
      return std::sqrt(3.0) * model.range;
  }
  return model.range;
}

const char* ModelName(VariogramModelKind kind) {
  switch (kind) {
    case VariogramModelKind::kSpherical:
      return "spherical";
    case VariogramModelKind::kExponential:
      return "exponential";
    case VariogramModelKind::kGaussian:
      return "gaussian";
  }
  return "";
}
