// A variogram model with a geometric anisotropy: the range is largest along
// the major azimuth p and smallest at right angles to it, where it is
// ratio x the major range; in between it follows an ellipse. This is the
// `anis = c(p, s)` parameterisation of gstat and most kriging software, so
// the numbers can be handed to them as they are.
#pragma once

#include "analysis/fit/VariogramModel.h"

struct AnisotropicModel {
  VariogramModel model;  // kind, nugget, partial sill; model.range is the major range (metres)
  double azimuth = 0;    // p: degrees clockwise from North (+y), 0 <= p < 180
  double ratio = 1;      // s = minor range / major range, 0 < s <= 1
};

double MajorRange(const AnisotropicModel& m);
double MinorRange(const AnisotropicModel& m);

// gamma at the separation (dx, dy) in metres (east, north): the model at the
// reduced distance sqrt(u^2 + (v / s)^2), where u is the separation's
// component along the major axis and v the one across it; 0 at (0, 0).
double AnisotropicValue(const AnisotropicModel& m, double dx, double dy);
// The model's range along `azimuth` (degrees clockwise from North, any
// value; azimuth and azimuth + 180 give the same), metres: the radius of the
// range ellipse in that direction, from the minor to the major range.
double RangeAtAzimuth(const AnisotropicModel& m, double azimuth);
// gamma at `lag` metres along `azimuth`: the directional curve, which is the
// model with the range RangeAtAzimuth.
double DirectionalValue(const AnisotropicModel& m, double azimuth, double lag);
// `azimuth` reduced to 0 <= azimuth < 180.
double AxisAzimuth(double azimuth);
