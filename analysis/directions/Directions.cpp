#include "analysis/directions/Directions.h"

#include <algorithm>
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

namespace {

struct SineCosine {
  double sine;
  double cosine;
};

// The sine and cosine of an angle of 0 to 180 degrees. The angle is first
// reduced, exactly, to r in [-45, 45] beside the nearest multiple of 90
// degrees, whose sines and cosines are 0 and +-1 exactly; only r goes to
// radians. So sin 90 = 1 and cos 90 = 0 exactly, sin 45 = cos 45, and
// angles that mirror each other about a multiple of 45 degrees (30 and 60,
// 30 and 150) get the same numbers, swapped or negated: symmetric windows
// take symmetric pairs.
SineCosine OfDegrees(double degrees) {
  // degrees - 90 and degrees - 180 are exact where they are taken.
  const int quarter = degrees <= 45 ? 0 : (degrees <= 135 ? 1 : 2);
  const double r = degrees - 90.0 * quarter;
  const double size = std::fabs(r);
  double sine, cosine;
  if (size == 45) {
    sine = cosine = std::sqrt(0.5);
  } else {
    const double radians = size * (std::numbers::pi / 180);
    sine = std::sin(radians);
    cosine = std::cos(radians);
  }
  if (r < 0) sine = -sine;
  // Turned by quarter x 90 degrees; + 0.0 makes a zero positive.
  switch (quarter) {
    case 0:
      return {sine + 0.0, cosine + 0.0};
    case 1:
      return {cosine + 0.0, -sine + 0.0};
    default:
      return {-sine + 0.0, -cosine + 0.0};
  }
}

}  // namespace

std::vector<PairDirection> PairDirectionsOf(const RunDirections& directions) {
  std::vector<PairDirection> out;
  const double cosTolerance = OfDegrees(directions.tolerance).cosine;
  for (double azimuth : directions.azimuths) {
    const SineCosine axis = OfDegrees(azimuth);
    PairDirection direction;
    direction.sinAzimuth = axis.sine;
    direction.cosAzimuth = axis.cosine;
    direction.cosTolerance = cosTolerance;
    direction.banded = directions.band.has_value();
    direction.band = directions.band.value_or(0);
    out.push_back(direction);
  }
  return out;
}

namespace {

std::string Printed(double azimuth, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, azimuth);
  return text;
}

}  // namespace

std::vector<std::string> AzimuthLabels(const std::vector<double>& azimuths) {
  // "%g" has 6 significant digits; 17 tell any two doubles apart.
  constexpr int kShortest = 6;
  constexpr int kEnough = 17;
  const size_t count = azimuths.size();
  std::vector<int> digits(count, kShortest);
  std::vector<std::string> labels;
  for (double azimuth : azimuths) labels.push_back(Printed(azimuth, kShortest));
  bool alike = true;
  while (alike) {
    alike = false;
    for (size_t a = 0; a < count; ++a) {
      for (size_t b = a + 1; b < count; ++b) {
        if (labels[a] != labels[b] || azimuths[a] == azimuths[b] || digits[a] >= kEnough) {
          continue;
        }
        // Every azimuth of that label gets one more digit, so that they keep
        // one precision among them.
        const std::string label = labels[a];
        for (size_t c = 0; c < count; ++c) {
          if (labels[c] != label) continue;
          digits[c] = std::min(digits[c] + 1, kEnough);
          labels[c] = Printed(azimuths[c], digits[c]);
        }
        alike = true;
      }
    }
  }
  return labels;
}

std::vector<std::string> DirectionResultPaths(const std::string& resultPath,
                                              const std::vector<double>& azimuths) {
  const std::string suffix = ".svg";
  std::string stem = resultPath;
  if (stem.size() >= suffix.size() &&
      stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
    stem.resize(stem.size() - suffix.size());
  }
  std::vector<std::string> paths;
  for (const std::string& label : AzimuthLabels(azimuths)) {
    paths.push_back(stem + "-az" + label + suffix);
  }
  return paths;
}
