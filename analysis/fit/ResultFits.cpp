/*
 * Turns results into lag classes, property by property, and fits each property with the same
 * request. The classes come either from a result table or directly from a Semivariogram, and both
 * routes pass through FitModelChoice. A Semivariogram supplies its variances itself, while for a
 * table ResultVariance recovers them from two of its columns.
 */
#include "analysis/fit/ResultFits.h"

#include <cstddef>

#include "analysis/fit/NestedFit.h"
#include "analysis/result/ResultFile.h"

VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, const FitRequest& request) {
  return FitRequested(classes, request);
}

std::vector<VariogramClass> ResultClasses(const ResultTable& table, int property) {
  const ResultLayout& layout = table.layout();
  // A negative index means that the property has no pair column of its own; the table's common one
  // then supplies the counts.
  const int pairs = layout.Pairs(property) >= 0 ? layout.Pairs(property) : ResultLayout::kPairs;
  std::vector<VariogramClass> classes;
  classes.reserve(static_cast<size_t>(table.rows()));
  for (int row = 0; row < table.rows(); ++row) {
    classes.push_back({table.Value(row, ResultLayout::kLag), table.Value(row, pairs),
                       table.Value(row, layout.Semivariance(property))});
  }
  return classes;
}

double ResultVariance(const ResultTable& table, int property) {
  const ResultLayout& layout = table.layout();
  double largest = 0, variance = 0;
  for (int row = 0; row < table.rows(); ++row) {
    const double semivariance = table.Value(row, layout.Semivariance(property));
    const double rel = table.Value(row, layout.Relative(property));
    // As `largest` starts at 0, a row that passes has rel > 0, so the division below cannot be by
    // 0.
    if (semivariance > 0 && rel > largest) {
      largest = rel;
      variance = semivariance / rel;
    }
  }
  return variance;
}

// Each property gets an entry whatever the status of its fit, so positions in the result match
// property indices.
std::vector<PropertyFit> FitResultTable(const ResultTable& table, const FitRequest& request) {
  std::vector<PropertyFit> fits;
  for (int p = 0; p < table.layout().properties(); ++p) {
    fits.push_back({table.Name(table.layout().Semivariance(p)),
                    FitModelChoice(ResultClasses(table, p), request), ResultVariance(table, p)});
  }
  return fits;
}

std::vector<VariogramClass> SemivariogramClasses(const Semivariogram& result, int property) {
  std::vector<VariogramClass> classes;
  classes.reserve(static_cast<size_t>(result.classes()));
  for (int32_t k = 0; k < result.classes(); ++k) {
    // The count is the property's own. A sum of 24 over 3 pairs gives 8, halved to 4; a class
    // without pairs stays in the list with semivariance 0 instead of 0 / 0.
    const int64_t pairs = result.ValuePairs(k, property);
    // As the result file forms it, before it rounds it.
    const double semivariance =
        pairs != 0 ? result.Sum(k, property) / static_cast<double>(pairs) / 2 : 0.0;
    classes.push_back({k * result.rule().interval, static_cast<double>(pairs), semivariance});
  }
  return classes;
}

std::vector<PropertyFit> FitSemivariogram(const Semivariogram& result, const FitRequest& request) {
  std::vector<PropertyFit> fits;
  for (int p = 0; p < result.properties(); ++p) {
    fits.push_back({CString(ResultHeaderName(result.names()[static_cast<size_t>(p)])),
                    FitModelChoice(SemivariogramClasses(result, p), request),
                    result.variances()[static_cast<size_t>(p)]});
  }
  return fits;
}
