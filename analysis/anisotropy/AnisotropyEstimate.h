// An estimate of a property's geometric anisotropy from its semivariogram
// map: the anisotropic model (AnisotropicModel.h) whose values fit the map
// cells best by weighted least squares,
//   WSSE = sum over cells of w (gamma - gamma(DX, DY))^2,  w = N / h^2,
// over the cells with h = |(DX, DY)| > 0 and at least kMinimumCellPairs
// pairs. The nugget, partial sill and model kind are those of the
// omnidirectional fit; the major azimuth, the major range and the ratio are
// fitted: a coarse search over azimuth, ratio and range, then a simplex
// refinement of the best starts (azimuth and both ranges free).
//
// No direction stands out (status kNoDirection, numbers still given) when
// the fitted ratio exceeds kIsotropicRatio, or when the fit is hardly better
// than the best isotropic one (same nugget and sill, one range): its WSSE is
// more than kFlatObjective x the isotropic WSSE, so the objective is nearly
// flat over the azimuth and the direction is not to be trusted. A single
// field of an isotropic process shows a ratio of 0.7 to 1 by chance alone
// (1,000 points, ranges of a twentieth of the extent); the two bounds flag
// most such fields while leaving true ratios up to about 0.75 standing.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/fit/AnisotropicModel.h"
#include "analysis/fit/VariogramFit.h"

// One cell of a semivariogram map: its centre (metres, east and north of the
// origin of separations), the ordered pairs with both values that fell in it,
// and their semivariance (any value when pairs is 0).
struct MapCell {
  double dx = 0;
  double dy = 0;
  int64_t pairs = 0;
  double gamma = 0;
};

enum class AnisotropyStatus {
  kOk,
  kNoDirection,   // an estimate, but no direction stands out
  kNoModel,       // no omnidirectional fit with a partial sill above 0, or a variance of 0
  kTooFewCells,   // fewer than kMinimumCells usable cells
  kOneDirection,  // the usable cells lie along one line through the origin
};

struct AnisotropyEstimate {
  AnisotropyStatus status = AnisotropyStatus::kNoModel;
  AnisotropicModel model;    // valid for kOk and kNoDirection
  double wsse = 0;           // of `model` over the usable cells
  double isotropicWsse = 0;  // of the best isotropic model with the same nugget and sill
};

// True when the estimate has numbers (kOk, kNoDirection).
bool HasEstimate(const AnisotropyEstimate& estimate);

// The estimate for one property from its map cells (any order), the width of
// the map's cells (metres, > 0), the property's sample variance, and the
// omnidirectional fit whose model kind, nugget and partial sill it keeps.
AnisotropyEstimate EstimateAnisotropy(const std::vector<MapCell>& cells, double cellWidth,
                                      double variance, const VariogramFit& omnidirectional);

// What the status means, as a sentence for the user; "" for kOk.
const char* AnisotropyStatusText(AnisotropyStatus status);

constexpr int64_t kMinimumCellPairs = 5;
// Cells come in mirrored pairs (a separation and its opposite), so this is
// six separations.
constexpr int kMinimumCells = 12;
constexpr double kIsotropicRatio = 0.8;
constexpr double kFlatObjective = 0.85;
