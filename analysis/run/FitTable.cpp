#include "analysis/run/FitTable.h"

const char kFitTableHeader[] = "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE";
const char kCrossValidationHeader[] = "MeanError\tRMSE\tMSSE\tCorObsPred\tCorPredRes";

namespace {

// The columns of a fit after the property's name.
constexpr int kFitColumns = 6;
constexpr int kCrossValidationColumns = 5;

void AppendNone(CString& line, int columns) {
  for (int k = 0; k < columns; ++k) line += "\tnone";
}

}  // namespace

CString FitTableLine(const PropertyFit& property) {
  CString line;
  const VariogramFit& fit = property.fit;
  if (fit.status != FitStatus::kOk) {
    line.Format("%s\tnone", property.name.GetString());
    return line;
  }
  const VariogramModel& m = fit.model;
  line.Format("%s\t%s\t%.9g\t%.9g\t%.9g\t%.9g\t%.9Lg", property.name.GetString(), ModelName(m.kind),
              m.nugget, m.partialSill, m.range, PracticalRange(m), fit.wsse);
  return line;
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
  CString line;
  if (property.fit.status != FitStatus::kOk) {
    line = property.name;
    AppendNone(line, kFitColumns + kCrossValidationColumns);
    return line;
  }
  line = FitTableLine(property);
  if (!figures) {
    AppendNone(line, kCrossValidationColumns);
    return line;
  }
  CString columns;
  columns.Format("\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g", figures->meanError, figures->rmse, figures->msse,
                 figures->corObsPred, figures->corPredRes);
  line += columns;
  return line;
}

CString FitTableText(const std::vector<PropertyFit>& properties,
                     const std::vector<CrossValidationColumn>& figures) {
  CString text = kFitTableHeader;
  text += "\t";
  text += kCrossValidationHeader;
  text += "\n";
  for (size_t k = 0; k < properties.size(); ++k) {
    text += FitTableLine(properties[k], k < figures.size() ? figures[k] : CrossValidationColumn());
    text += "\n";
  }
  return text;
}
