// Fitting a nugget and one or two structures of any kind (NestedModel.h) to
// the classes of an experimental semivariogram by the weighted least squares
// of VariogramFit.h, WSSE = sum of N_k / h_k^2 (gamma_k - gamma(h_k))^2, with
// any of the parts held fixed (FitRequest.h).
//
// The model is linear in the nugget and the partial sills: for given ranges
// (and smoothnesses) they follow exactly from a non-negative least-squares
// problem of at most three unknowns. The ranges (a tenth of the smallest lag
// to 100 times the largest; Pow's exponent 0.0001 to 2) and the smoothnesses
// (kMinKappa to kMaxKappa) are searched globally on a logarithmic scale: one
// of them as VariogramFit does (FindLogScaleMinimum), several on a grid whose
// best valleys a simplex then refines. No starting point is needed. A fit of
// two structures is never worse than the better of the one-structure fits of
// its kinds (each with the fixed parts that apply to it), which it holds as
// the case of one partial sill 0.
#pragma once

#include <vector>

#include "analysis/fit/FitRequest.h"
#include "analysis/fit/VariogramFit.h"

// The fit of `structures` (1 or 2, FixedPartsProblem empty) and a nugget.
// Statuses as FitVariogram; `simple` is false, `nested` holds the model.
VariogramFit FitStructures(const std::vector<VariogramClass>& classes,
                           const std::vector<StructureRequest>& structures,
                           const FixedParts& fixed);

// The fit of the request: Best Fit takes the smallest WSSE over kBestKinds
// (a later kind only where it is smaller by more than 1e-9 of the earlier's
// and of the data's spread about their mean, so that a tie keeps the
// earlier kind); a spherical, exponential or gaussian
// structure without fixed parts is the fit of FitVariogram, number for
// number, and so are such kinds within Best Fit.
VariogramFit FitRequested(const std::vector<VariogramClass>& classes, const FitRequest& request);

// The search bracket of Pow's exponent.
constexpr double kSmallestPowerExponent = 1e-4;
constexpr double kLargestPowerExponent = 2;
