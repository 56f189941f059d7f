// The anisotropy estimate of generated points end to end, as a run would
// make it: the omnidirectional fit to the classes of all pairs, the map with
// cells one interval wide up to the maximum distance, the estimate from both.
#pragma once

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/testing/AnisotropicField.h"

VariogramFit OmnidirectionalFit(const std::vector<FieldPoint>& points, double interval,
                                double maxDistance, VariogramModelKind kind);

AnisotropyEstimate EstimateFromPoints(const std::vector<FieldPoint>& points, double interval,
                                      double maxDistance, const VariogramFit& omnidirectional);

// The angle between two axes given by their azimuths (degrees), 0 to 90.
double AxisAngle(double azimuth1, double azimuth2);
