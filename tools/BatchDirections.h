// The direction options of dalk-batch: --azimuth A[,A,...], --tolerance T and
// --azimuth-band M.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/directions/Directions.h"

struct BatchDirections {
  std::vector<double> azimuths;  // as given: empty without --azimuth
  std::optional<double> tolerance;
  std::optional<double> band;

  bool directional() const { return !azimuths.empty(); }
  // The run's directions: the azimuths reduced modulo 180 and in ascending
  // order, the tolerance (22.5 unless given) and the band.
  RunDirections Run() const;
};

// Each parses its option's value into `directions`; false with a one-line
// `error` for a malformed value or one outside its range.
bool ParseAzimuths(const char* text, BatchDirections& directions, std::string& error);
bool ParseTolerance(const char* text, BatchDirections& directions, std::string& error);
bool ParseAzimuthBand(const char* text, BatchDirections& directions, std::string& error);

// Empty when the direction options go together: --tolerance and
// --azimuth-band need --azimuth, and no direction may be given twice
// (45 and 225 are the same); otherwise the complaint.
std::string DirectionOptionsProblem(const BatchDirections& directions);
