#include "analysis/fit/ResultFits.h"

#include <cstddef>

#include "analysis/fit/NestedFit.h"

VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, const FitRequest& request) {
  return FitRequested(classes, request);
}

std::vector<VariogramClass> ResultClasses(const ResultTable& table, int property) {
  const ResultLayout& layout = table.layout();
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
    if (semivariance > 0 && rel > largest) {
      largest = rel;
      variance = semivariance / rel;
    }
  }
  return variance;
}

std::vector<PropertyFit> FitResultTable(const ResultTable& table, const FitRequest& request) {
  std::vector<PropertyFit> fits;
  for (int p = 0; p < table.layout().properties(); ++p) {
    fits.push_back({table.Name(table.layout().Semivariance(p)),
                    FitModelChoice(ResultClasses(table, p), request), ResultVariance(table, p)});
  }
  return fits;
}
