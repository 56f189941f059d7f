/*
 * Formats fitted models as tab-separated text; FitTableText puts the header first and adds the
 * line breaks that FitTableLine leaves out.
 */
#include "analysis/fit/FitTable.h"

const char kFitTableHeader[] = "Property\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE";

CString FitTableLine(const PropertyFit& property) {
  CString line;
  const VariogramFit& fit = property.fit;
  // Such a line has two fields instead of the header's seven, so the columns after Model are
  // absent, not empty.
  if (fit.status != FitStatus::Ok) {
    line.Format("%s\tnone", property.name.GetString());
    return line;
  }
  const VariogramModel& m = fit.model;
  line.Format("%s\t%s\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g", property.name.GetString(), ModelName(m.kind),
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
