/*
 * Parses the values of the direction options, checks that they go together and turns them into the
 * directions of a run. The parsers keep azimuths as the user typed them, so that
 * DirectionOptionsProblem can quote them; only Run reduces and sorts them. Run doesn't look for
 * duplicates, so the check belongs before it.
 */
#include "tools/BatchDirections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A finite decimal number taking the whole text; hexadecimal, infinity and
// NaN forms are refused.
bool ParseNumber(const std::string& text, double& value) {
  // strtod alone would also accept leading blanks, "inf", "nan" and "0x10"; the character set
  // keeps them out.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // "4-5" passes the character test but stops strtod at the minus sign, and "1e999" overflows to
  // infinity; both are refused here.
  return *end == '\0' && std::isfinite(value);
}

std::string Shown(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

RunDirections BatchDirections::Run() const {
  RunDirections run;
  // Reducing comes before sorting, since it can change the order: 90 and 200 become 90 and 20,
  // then 20 and 90.
  for (double azimuth : azimuths) run.azimuths.push_back(ReducedAzimuth(azimuth));
  std::sort(run.azimuths.begin(), run.azimuths.end());
  run.tolerance = tolerance.value_or(22.5);
  run.band = band;
  return run;
}

bool ParseAzimuths(const char* text, BatchDirections& directions, std::string& error) {
  // Starting empty makes a repeated option replace the earlier list instead of extending it.
  directions.azimuths.clear();
  const std::string list = text;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    double azimuth = 0;
    // For the last item `comma` is npos, and substr cuts the huge length at the end of the text.
    // An empty item, as in "45,,90" or after a trailing comma, is refused by ParseNumber.
    if (!ParseNumber(list.substr(start, comma - start), azimuth)) {
      error = "--azimuth needs azimuths in degrees, separated by commas, not '" + list + "'";
      return false;
    }
    directions.azimuths.push_back(azimuth);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (directions.azimuths.size() > static_cast<size_t>(kMaxDirections)) {
    error = "--azimuth takes at most " + std::to_string(kMaxDirections) + " directions";
    return false;
  }
  return true;
}

bool ParseTolerance(const char* text, BatchDirections& directions, std::string& error) {
  double tolerance = 0;
  if (!ParseNumber(text, tolerance) || !(tolerance > 0 && tolerance <= 90)) {
    error = std::string(
                "--tolerance needs an angle in degrees greater than 0 and at most 90, "
                "not '") +
            text + "'";
    return false;
  }
  directions.tolerance = tolerance;
  return true;
}

bool ParseAzimuthBand(const char* text, BatchDirections& directions, std::string& error) {
  double band = 0;
  if (!ParseNumber(text, band) || band < 0) {
    error =
        std::string("--azimuth-band needs a distance in metres of at least 0, not '") + text + "'";
    return false;
  }
  directions.band = band;
  return true;
}

std::string DirectionOptionsProblem(const BatchDirections& directions) {
  if (!directions.directional()) {
    if (directions.tolerance)
      return "--tolerance is the angle of the --azimuth directions and needs it";
    if (directions.band) return "--azimuth-band bounds the --azimuth directions and needs it";
    return "";
  }
  for (size_t a = 0; a < directions.azimuths.size(); ++a) {
    for (size_t b = 0; b < a; ++b) {
      const double first = directions.azimuths[b];
      const double second = directions.azimuths[a];
      // Comparing reduced values finds opposite bearings: 45 and 225 give "the direction 45 twice
      // (45 and 225)".
      if (ReducedAzimuth(first) == ReducedAzimuth(second)) {
        return "--azimuth gives the direction " + Shown(ReducedAzimuth(second)) + " twice (" +
               Shown(first) + " and " + Shown(second) + ")";
      }
    }
  }
  return "";
}
