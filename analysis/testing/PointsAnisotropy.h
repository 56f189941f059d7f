// The anisotropy estimate of generated points end to end, as a run would
// make it: the omnidirectional fit to the classes of all pairs, then the
// estimate from the fit and the points.
#pragma once

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/input/PropertyPoints.h"
#include "analysis/testing/AnisotropicField.h"

VariogramFit OmnidirectionalFit(const std::vector<FieldPoint>& points, double interval,
                                double maxDistance, VariogramModelKind kind);

// The points as a run's points of one property.
PropertyPoints PropertyPointsOfField(const std::vector<FieldPoint>& points);

AnisotropyEstimate EstimateFromPoints(const std::vector<FieldPoint>& points,
                                      const VariogramFit& omnidirectional);

// The angle between two axes given by their azimuths (degrees), 0 to 90.
double AxisAngle(double azimuth1, double azimuth2);
