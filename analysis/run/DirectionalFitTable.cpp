/*
 * Puts a direction's azimuth label and a tab before each line FitTableLine gives for its fits,
 * under a header with the matching extra column.
 */
#include "analysis/run/DirectionalFitTable.h"

#include "analysis/directions/Directions.h"
#include "analysis/run/FitTable.h"

const char kDirectionalFitTableHeader[] =
    "Azimuth\tProperty\tModel\tNugget\tPartialSill\tRange\tPracticalRange\tWSSE\tModelString";

CString DirectionalFitTableText(const std::vector<double>& azimuths,
                                const std::vector<std::vector<PropertyFit>>& fits) {
  CString text = kDirectionalFitTableHeader;
  text += "\n";
  const std::vector<std::string> labels = AzimuthLabels(azimuths);
  // Ends at the shorter list, so an azimuth without an entry in `fits` gets no lines.
  for (size_t d = 0; d < azimuths.size() && d < fits.size(); ++d) {
    const CString azimuth = (labels[d] + "\t").c_str();
    for (const PropertyFit& property : fits[d]) {
      text += azimuth + FitTableLine(property) + "\n";
    }
  }
  return text;
}
