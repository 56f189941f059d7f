// Model fits to the classes of a result: those of the run itself where it is
// at hand (dalk-batch, a plot window of this session's run), and otherwise
// those of its file read back (ResultTable), which gives, per property, its
// lag classes (the lags, the property's own pair counts and its
// semivariances, as rounded in the file) and its sample variance.
#pragma once

#include <vector>

#include "analysis/fit/VariogramFit.h"
#include "analysis/result/ResultTable.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "platform/base/CString.h"

// What to fit: one model, or each of the three and the best of them.
enum class ModelChoice { kSpherical, kExponential, kGaussian, kBest };

VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, ModelChoice choice);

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

// The fit of `choice` for every property of the table, in column order.
std::vector<PropertyFit> FitResultTable(const ResultTable& table, ModelChoice choice);

// Property p's classes as the run computed them, before the result file
// rounds them: the lag k x interval, the pairs its semivariance was formed
// over, and the semivariance.
std::vector<VariogramClass> SemivariogramClasses(const Semivariogram& result, int property);
// The fit of `choice` for every property of a run's result from these
// classes, with the sample variances as computed; the names as the result
// file writes them. The run's own numbers: the fit of the same data in any
// units is the same model.
std::vector<PropertyFit> FitSemivariogram(const Semivariogram& result, ModelChoice choice);
