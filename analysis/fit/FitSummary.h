// The few numbers that sum a fit up in a line of the fit table and of the
// plot window's model parameters: its model's name, nugget, partial sill,
// range and practical range. A one-structure fit of a spherical,
// exponential or gaussian model gives exactly its VariogramModel's numbers.
#pragma once

#include <string>

#include "analysis/fit/VariogramFit.h"

struct FitSummary {
  // "spherical", "matern", ...; the structures' names joined by "+" for two
  // ("spherical+exponential"); the nugget is part of every fit.
  std::string model;
  double nugget = 0;       // the sum of the nugget terms
  double partialSill = 0;  // the sum of the structures' partial sills (Pow: its slope)
  // The longest range (metres) of a structure with a sill and a partial
  // sill above 0 (of any, where none has one); for Pow alone its exponent.
  double range = 0;
  double practicalRange = 0;  // metres; NaN where the model has no sill (Pow)
};

// For a fit with status Ok.
FitSummary SummariseFit(const VariogramFit& fit);

// The name of a structure's kind in the fit table: "spherical", "exponential",
// "gaussian", "matern", "stein", "power", "hole" ("nugget" for the nugget).
const char* TermKindLongName(TermKind kind);

// Where a nested model first reaches 95 % of its rise above the nugget
// (metres, to a relative 1e-12): for spherical structures alone, where it
// reaches its sill, the longest range; for a model that does not rise
// (partial sills 0), its longest range; NaN without a sill (a Pow term).
// Structures of partial sill 0 take no part.
double NestedPracticalRange(const NestedModel& model);
