// An estimate of a property's geometric anisotropy from its points: the
// anisotropic model under which the property's values are most likely, taken
// as one realisation of a Gaussian field with a constant mean (maximum
// likelihood, with Vecchia's approximation: VecchiaLikelihood.h). The model
// is the omnidirectional fit's, every structure turned to one major azimuth
// p (degrees clockwise from North) and narrowed across it by one ratio r
// (minor / major range), the ranges scaled by one factor; the nugget's
// share of the sill, the sill and the mean are fitted with them. So any
// fitted kind with a sill, nested ones too, gives its anisotropic form.
//
// The search starts from azimuths every 15 degrees with ratios 0.4 and 0.7
// and refines the best starts by a simplex. The estimate's spread is the
// standard error of p and of r from the likelihood at its maximum: its
// curvature and the spread of the points' scores (the robust, sandwich
// covariance, which stays honest where the fitted kind is not quite the
// field's; under the model it is the observed information's). No direction stands out (status
// kNoDirection, numbers still given) where r lies within kRatioErrors
// standard errors of 1, or where the likelihood leaves the direction open.
// Around isotropy the anisotropy's two parameters, its strength 1 - r in
// the direction 2p, are close to a two-dimensional normal, whose length
// passes three of its standard errors by chance in 1 % of isotropic fields
// (and two in 14 %).
//
// On fields simulated from a known anisotropy (24 of 1,200 points, ratios
// 0.3 to 0.8; AnisotropyFigures_test) the azimuth comes out within a few
// degrees, about half the error of directional fits every 15 degrees.
#pragma once

#include <cstddef>
#include <string>

#include "analysis/fit/AnisotropicModel.h"
#include "analysis/fit/NestedModel.h"
#include "analysis/fit/VariogramFit.h"
#include "analysis/input/PropertyPoints.h"
#include "analysis/input/RunControl.h"

enum class AnisotropyStatus {
  kOk,
  kNoDirection,   // an estimate, but no direction stands out
  kNoModel,       // no omnidirectional fit with a sill and a partial sill above 0, or
                  // values that are all the same
  kTooFewPoints,  // fewer than kMinimumAnisotropyPoints points with a value
  kOneDirection,  // the points lie on one line
};

struct AnisotropyEstimate {
  AnisotropyStatus status = AnisotropyStatus::kNoModel;
  std::string modelName;  // the omnidirectional fit's ("spherical", "matern", ...)
  // Valid for kOk and kNoDirection: the azimuth, the ratio, the major range
  // (of the structure with the longest range), the nugget and the sum of
  // the partial sills; its kind the fit's where that is one of the three
  // of VariogramModel.h.
  AnisotropicModel model;
  NestedModel nested;       // the whole anisotropic model, each structure at p and r
  double azimuthError = 0;  // standard error of the azimuth, degrees (infinite: left open)
  double ratioError = 0;    // standard error of the ratio
  double deviance = 0;      // -2 log L of the estimate, less a constant
  size_t points = 0;        // the points the likelihood took
};

// True when the estimate has numbers (kOk, kNoDirection).
bool HasEstimate(const AnisotropyEstimate& estimate);

// The estimate for one property from its points with values and its
// omnidirectional fit, whose model it turns and narrows, on control.threads
// (RunThreads; the same numbers for any count). Once control.cancel is set
// it ends within a moment; what it returns then is no estimate to show.
AnisotropyEstimate EstimateAnisotropy(const PropertyPoints& points,
                                      const VariogramFit& omnidirectional,
                                      const RunControl& control = {});

// What the status means, as a sentence for the user; "" for kOk.
const char* AnisotropyStatusText(AnisotropyStatus status);

constexpr size_t kMinimumAnisotropyPoints = 30;
// A ratio this many standard errors below 1 stands out.
constexpr double kRatioErrors = 3;
