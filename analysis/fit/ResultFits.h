// Model fits from a result file alone: the file read back (ResultTable)
// gives, per property, its lag classes (the lags, the property's own pair
// counts and its semivariances) and its sample variance, so the plot window
// and dalk-batch fit the same numbers the same way.
#pragma once

#include <vector>

#include "analysis/fit/FitRequest.h"
#include "analysis/fit/VariogramFit.h"
#include "analysis/result/ResultTable.h"
#include "platform/base/CString.h"

// The fit of `request` (FitRequested).
VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, const FitRequest& request);

// Property p's classes, one per row: the lag as written (with its decimals), the pairs over
// which its semivariance was formed (its N_ column where the file has one,
// Density otherwise) and the semivariance.
std::vector<VariogramClass> ResultClasses(const ResultTable& table, int property);
// Property p's sample variance as the file gives it: semivariance / relative
// semivariance in the class with the largest relative semivariance (the one
// whose rounding to 8 decimals matters least); 0 when no class has both
// values above 0.
double ResultVariance(const ResultTable& table, int property);

struct PropertyFit {
  CString name;  // the property's name in the result header
  VariogramFit fit;
  double variance = 0;  // ResultVariance
};

// The fit of `request` for every property of the table, in column order.
std::vector<PropertyFit> FitResultTable(const ResultTable& table, const FitRequest& request);
