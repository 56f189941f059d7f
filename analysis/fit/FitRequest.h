// What a fit is asked for, in the words of dalk-batch's --fit and --fix and
// of the plot window's Fit Model dialog: a nugget and one or two structures
// ("sph", "exp+sph", "mat" with its smoothness kappa fitted, "mat:1.5" with
// it fixed), or "best", the one-structure kind that fits best; and the parts
// held fixed ("nugget=0, range=800").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/NestedModel.h"

// The choices of the plot window's Fit Model submenu.
enum class ModelChoice { kSpherical, kExponential, kGaussian, kBest };

struct StructureRequest {
  TermKind kind = TermKind::kSpherical;  // any kind but the nugget
  double kappa = 0;  // Mat and Ste: the smoothness, or 0 to fit it (kMinKappa to kMaxKappa)
  friend bool operator==(const StructureRequest&, const StructureRequest&) = default;
};

// Parts of the model held at a value instead of fitted, in the data's units:
// the nugget, and per structure (in the order asked for) its partial sill
// and its range in metres (for Pow, its exponent).
struct FixedParts {
  std::optional<double> nugget;
  std::optional<double> partialSill[2];
  std::optional<double> range[2];
  bool Any() const;
  friend bool operator==(const FixedParts&, const FixedParts&) = default;
};

struct FitRequest {
  bool best = false;  // the best of kBestKinds, each fitted with `fixed`
  std::vector<StructureRequest> structures = {{}};  // 1 or 2 unless best
  FixedParts fixed;

  FitRequest() = default;
  // The menu's choices, and the one-structure fits that were all there was.
  FitRequest(ModelChoice choice);  // NOLINT(google-explicit-constructor)
  friend bool operator==(const FitRequest&, const FitRequest&) = default;
};

// The smoothness kappa of a fitted Mat or Ste structure is searched over
// this range (gstat's fit.variogram tries 0.3, 0.4, ..., 5 only).
constexpr double kMinKappa = 0.1;
constexpr double kMaxKappa = 10;
constexpr size_t kMaxStructures = 2;
// The kinds Best Fit tries, in the order that wins a tie.
constexpr TermKind kBestKinds[] = {
    TermKind::kSpherical, TermKind::kExponential, TermKind::kGaussian, TermKind::kMatern,
    TermKind::kStein,     TermKind::kPower,       TermKind::kHole};

// Reads the kinds of a fit: "best", or one or two of sph, exp, gau, mat, ste,
// pow, hol joined by "+", mat and ste optionally with ":KAPPA" (0 < KAPPA <=
// 100); any case, blanks around the words allowed. Sets the request's `best`
// and `structures` and keeps its fixed parts. False with `error` (a phrase
// without the option's name) and nothing changed otherwise.
bool ParseFitKinds(const std::string& text, FitRequest& request, std::string& error);
// Reads fixed parts: NAME=VALUE, separated by commas, with the names nugget,
// psill, range (of the first structure) and psill2, range2 (of the second);
// any case, blanks allowed. An empty text fixes nothing. False with `error`
// and nothing changed for an unknown name, a value that is not a finite
// number, a nugget or partial sill below 0, a range not above 0, or a part
// given twice.
bool ParseFixedParts(const std::string& text, FixedParts& fixed, std::string& error);
// Why `request`'s fixed parts do not go with its kinds ("" when they do): a
// part of a second structure without one (or with Best Fit), or a Pow
// exponent (its range) above 2. Best Fit leaves Pow out where a partial sill
// or a range above 2 is fixed, since Pow has neither.
std::string FixedPartsProblem(const FitRequest& request);

// The request's kinds and fixed parts in the words the parsers read:
// "exp+sph", "mat:1.5", "best"; "nugget=0, range=800" ("" for none).
std::string FitKindsText(const FitRequest& request);
std::string FixedPartsText(const FixedParts& fixed);
