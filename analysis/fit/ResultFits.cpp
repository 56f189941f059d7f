#include "analysis/fit/ResultFits.h"

#include <algorithm>

VariogramFit FitModelChoice(const std::vector<VariogramClass>& classes, ModelChoice choice) {
  switch (choice) {
    case ModelChoice::Spherical:
      return FitVariogram(classes, VariogramModelKind::Spherical);
    case ModelChoice::Exponential:
      return FitVariogram(classes, VariogramModelKind::Exponential);
    case ModelChoice::Gaussian:
      return FitVariogram(classes, VariogramModelKind::Gaussian);
    case ModelChoice::Best:
      break;
  }
  return FitBestVariogram(classes);
}

int ResultProperties(const CDataFile& table) { return std::max(0, (table.GetCols() - 1) / 2 - 1); }

std::vector<VariogramClass> ResultClasses(const CDataFile& table, int property) {
  std::vector<VariogramClass> classes;
  classes.reserve(table.GetRows());
  for (int row = 0; row < table.GetRows(); ++row) {
    classes.push_back(
        {table.GetValue(row, 0), table.GetValue(row, 1), table.GetValue(row, 2 + property)});
  }
  return classes;
}

double ResultVariance(const CDataFile& table, int property) {
  const int h = (table.GetCols() - 1) / 2;
  const int relative = h + 2 + property;
  double largest = 0, variance = 0;
  for (int row = 0; row < table.GetRows(); ++row) {
    const double semivariance = table.GetValue(row, 2 + property);
    const double rel = table.GetValue(row, relative);
    if (semivariance > 0 && rel > largest) {
      largest = rel;
      variance = semivariance / rel;
    }
  }
  return variance;
}

std::vector<PropertyFit> FitResultTable(const CDataFile& table, ModelChoice choice) {
  std::vector<PropertyFit> fits;
  for (int p = 0; p < ResultProperties(table); ++p) {
    fits.push_back({table.GetName(2 + p), FitModelChoice(ResultClasses(table, p), choice),
                    ResultVariance(table, p)});
  }
  return fits;
}
