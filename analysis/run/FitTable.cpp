/*
 * Builds the tab-separated table of fits in two forms, with and without cross-validation figures.
 * Each group of columns after the name starts with its own tab, so a line is made by chaining
 * groups in header order. Lines carry no line break; the FitTableText functions add it.
 */
#include "analysis/run/FitTable.h"

#include <cmath>

#include "analysis/fit/FitSummary.h"
#include "analysis/fit/ModelString.h"

const char kFitTableHeader[] =
    "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE\tModelString";
const char kCrossValidationHeader[] = "MeanError\tRMSE\tMSSE\tCorObsPred\tCorPredRes";

namespace {

// The header's columns up to WSSE, and the last.
const char kFitColumnsHeader[] =
    "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE";
const char kModelStringHeader[] = "ModelString";

// The columns of a fit after the property's name, the model string included.
constexpr int kFitColumns = 7;
// Must equal the number of fields in kCrossValidationHeader and in the Format call of
// FitTableLine, or "none" cells would no longer line up.
constexpr int kCrossValidationColumns = 5;

void AppendNone(CString& line, int columns) {
  for (int k = 0; k < columns; ++k) line += "\tnone";
}

// "\t" and the model's columns from Model to WSSE, of a fit with status Ok.
CString FitColumns(const VariogramFit& fit) {
  const FitSummary s = SummariseFit(fit);
  CString columns;
  columns.Format("\t%s\t%.9g\t%.9g\t%.9g\t", s.model.c_str(), s.nugget, s.partialSill, s.range);
  CString practical = "none";
  // A NaN practical range marks a model that has none, and the word stays in its place.
  if (!std::isnan(s.practicalRange)) practical.Format("%.9g", s.practicalRange);
  CString wsse;
  // The L makes printf read a long double, so fit.wsse must have that type.
  wsse.Format("\t%.9Lg", fit.wsse);
  return columns + practical + wsse;
}

CString ModelStringColumn(const VariogramFit& fit) {
  return CString("\t") + ModelString(fit.nested).c_str();
}

}  // namespace

CString FitTableLine(const PropertyFit& property) {
  CString line = property.name;
  if (property.fit.status != FitStatus::kOk) {
    // A single "none" ends the line here, leaving two fields under a header of eight.
    line += "\tnone";
    return line;
  }
  return line + FitColumns(property.fit) + ModelStringColumn(property.fit);
}

CString FitTableText(const std::vector<PropertyFit>& properties) {
  CString text = kFitTableHeader;
  text += "\n";
  for (const PropertyFit& property : properties) {
    text += FitTableLine(property);
    text += "\n";
  }
  return text;
}

CString FitTableLine(const PropertyFit& property, const CrossValidationColumn& figures) {
  CString line = property.name;
  if (property.fit.status != FitStatus::kOk) {
    // 7 + 5 = 12 cells after the name fill all 13 columns of the longer header.
    AppendNone(line, kFitColumns + kCrossValidationColumns);
    return line;
  }
  line += FitColumns(property.fit);
  if (!figures) {
    // The fit is still shown; five "none" cells keep the model string in the last column.
    AppendNone(line, kCrossValidationColumns);
  } else {
    CString columns;
    columns.Format("\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g", figures->meanError, figures->rmse,
                   figures->msse, figures->corObsPred, figures->corPredRes);
    line += columns;
  }
  return line + ModelStringColumn(property.fit);
}

CString FitTableText(const std::vector<PropertyFit>& properties,
                     const std::vector<CrossValidationColumn>& figures) {
  CString text = kFitColumnsHeader;
  text += "\t";
  text += kCrossValidationHeader;
  text += "\t";
  text += kModelStringHeader;
  text += "\n";
  for (size_t k = 0; k < properties.size(); ++k) {
    // The bound check keeps a `figures` shorter than `properties` from being read past its end.
    text += FitTableLine(properties[k], k < figures.size() ? figures[k] : CrossValidationColumn());
    text += "\n";
  }
  return text;
}
