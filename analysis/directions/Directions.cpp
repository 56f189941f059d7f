#include "analysis/directions/Directions.h"

#include <cmath>
#include <cstdio>
#include <numbers>

double ReducedAzimuth(double degrees) {
  double reduced = std::fmod(degrees, 180.0);
  if (reduced < 0) reduced += 180.0;
  // A tiny negative azimuth rounds up to 180 itself.
  return reduced >= 180.0 ? 0.0 : reduced;
}

std::string DirectionsProblem(const RunDirections& directions) {
  if (directions.azimuths.empty()) return "A directional run needs at least one azimuth.";
  if (directions.azimuths.size() > static_cast<size_t>(kMaxDirections)) {
    return "A run takes at most " + std::to_string(kMaxDirections) + " directions.";
  }
  for (size_t d = 0; d < directions.azimuths.size(); ++d) {
    const double azimuth = directions.azimuths[d];
    if (!(azimuth >= 0 && azimuth < 180)) return "An azimuth must lie from 0 up to 180 degrees.";
    if (d > 0 && !(directions.azimuths[d - 1] < azimuth)) {
      return "The azimuths must be distinct and in ascending order.";
    }
  }
  if (!(directions.tolerance > 0 && directions.tolerance <= 90)) {
    return "The angular tolerance must be greater than 0 and at most 90 degrees.";
  }
  if (directions.band && !(*directions.band >= 0 && std::isfinite(*directions.band))) {
    return "The band must be a finite number of metres that is not negative.";
  }
  return "";
}

std::vector<PairDirection> PairDirectionsOf(const RunDirections& directions) {
  std::vector<PairDirection> out;
  const double tau = directions.tolerance * std::numbers::pi / 180;
  for (double azimuth : directions.azimuths) {
    const double theta = azimuth * std::numbers::pi / 180;
    PairDirection direction;
    direction.sinAzimuth = std::sin(theta);
    direction.cosAzimuth = std::cos(theta);
    direction.cosTolerance = directions.tolerance == 90 ? 0.0 : std::cos(tau);
    direction.banded = directions.band.has_value();
    direction.band = directions.band.value_or(0);
    out.push_back(direction);
  }
  return out;
}

std::string DirectionResultPath(const std::string& resultPath, double azimuth) {
  char number[64];
  std::snprintf(number, sizeof number, "%g", azimuth);
  const std::string suffix = ".svg";
  std::string stem = resultPath;
  if (stem.size() >= suffix.size() &&
      stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
    stem.resize(stem.size() - suffix.size());
  }
  return stem + "-az" + number + suffix;
}
