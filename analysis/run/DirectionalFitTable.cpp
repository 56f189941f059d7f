#include "analysis/run/DirectionalFitTable.h"

#include "analysis/run/FitTable.h"

const char kDirectionalFitTableHeader[] =
    "Azimuth\tProperty\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE\tModelString";

CString DirectionalFitTableText(const std::vector<double>& azimuths,
                                const std::vector<std::vector<PropertyFit>>& fits) {
  CString text = kDirectionalFitTableHeader;
  text += "\n";
  for (size_t d = 0; d < azimuths.size() && d < fits.size(); ++d) {
    CString azimuth;
    azimuth.Format("%g\t", azimuths[d]);
    for (const PropertyFit& property : fits[d]) {
      text += azimuth + FitTableLine(property) + "\n";
    }
  }
  return text;
}
