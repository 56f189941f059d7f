#include "analysis/fit/VariogramModel.h"

#include <cmath>

double ModelShape(VariogramModelKind kind, double x) {
  switch (kind) {
    case VariogramModelKind::Spherical:
      return x < 1 ? 1.5 * x - 0.5 * x * x * x : 1.0;
    case VariogramModelKind::Exponential:
      return -std::expm1(-x);
    case VariogramModelKind::Gaussian:
      return -std::expm1(-x * x);
  }
  return 0;
}

double ModelValue(const VariogramModel& model, double h) {
  if (!(h > 0)) return 0;
  return model.nugget + model.partialSill * ModelShape(model.kind, h / model.range);
}

double PracticalRange(const VariogramModel& model) {
  switch (model.kind) {
    case VariogramModelKind::Spherical:
      return model.range;
    case VariogramModelKind::Exponential:
      return 3 * model.range;
    case VariogramModelKind::Gaussian:
      return std::sqrt(3.0) * model.range;
  }
  return model.range;
}

const char* ModelName(VariogramModelKind kind) {
  switch (kind) {
    case VariogramModelKind::Spherical:
      return "spherical";
    case VariogramModelKind::Exponential:
      return "exponential";
    case VariogramModelKind::Gaussian:
      return "gaussian";
  }
  return "";
}
