// Model fits from a result file alone: the file read back through the point
// table's loader (CDataFile::Load) gives, per property, its lag classes (the
// columns Dis, Density and its semivariance) and its sample variance, so the
// plot window and dalk-batch fit the same numbers the same way.
//
// A result table has 2h + 1 columns: 0 the lags, 1 the pair counts, 2 .. h
// the semivariances of properties 0 .. h - 2, h + 1 the relative pair
// density and h + 2 .. 2h the relative semivariances.
#pragma once

#include <vector>

#include "analysis/VariogramFit.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

// What to fit: one model, or each of the three and the best of them.
enum class ModelChoice { Spherical, Exponential, Gaussian, Best };

VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, ModelChoice choice);

// The number of properties of a result table, h - 1 (0 for fewer than 5
// columns).
int ResultProperties(const CDataFile& table);
// Property p's classes, one per row: lag as written (with its decimals), pair
// count and semivariance.
std::vector<VariogramClass> ResultClasses(const CDataFile& table, int property);
// Property p's sample variance as the file gives it: semivariance / relative
// semivariance in the class with the largest relative semivariance (the one
// whose rounding to 8 decimals matters least); 0 when no class has both
// values above 0.
double ResultVariance(const CDataFile& table, int property);

struct PropertyFit {
  CString name;  // the property's name in the result header
  VariogramFit fit;
  double variance = 0;  // ResultVariance
};

// The fit of `choice` for every property of the table, in column order.
std::vector<PropertyFit> FitResultTable(const CDataFile& table, ModelChoice choice);
