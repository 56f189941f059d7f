/*
 * Writes anisotropy estimates as tab-separated text and, apart from the table, as notes in words.
 * The table text is the header plus one line per property, and each line depends on whether its
 * status counts as having an estimate. The notes go by a stricter test, so a property can have
 * both its numbers in the table and a note.
 */
#include "analysis/anisotropy/AnisotropyTable.h"

#include <cmath>

#include "analysis/fit/ModelString.h"

// The order of these columns must match the order in which AnisotropyTableLine writes its values.
const char kAnisotropyTableHeader[] =
    "Property\tModel\tMajorAzimuth\tRatio\tMajorRange\tMinorRange\tNugget\tPartialSill\t"
    "AzimuthSE\tRatioSE\tModelString";

namespace {

// The azimuth as "%.9g", where one just below 180 would read "180": the same
// axis as 0, which is what the column promises (0 <= p < 180).
CString AzimuthText(double azimuth) {
  // The rounded text is compared, not the number: 179.9999999 rounds to "180" in nine digits and
  // becomes "0", while 179.999999 keeps its digits.
  CString text;
  text.Format("%.9g", azimuth);
  if (text == "180") text = "0";
  return text;
}

// A standard error as "%.9g", or "none" where it is not finite.
CString ErrorText(double error) {
  CString text = "none";
  if (std::isfinite(error)) text.Format("%.9g", error);
  return text;
}

}  // namespace

CString AnisotropyTableLine(const PropertyAnisotropy& property) {
  CString line;
  const AnisotropyEstimate& e = property.estimate;
  if (!HasEstimate(e)) {
    line.Format("%s\tnone", property.name.GetString());
    return line;
  }
  const AnisotropicModel& m = e.model;
  // The text made by AzimuthText is a temporary that lives until this call ends, so its pointer
  // stays valid while Format reads it.
  line.Format("%s\t%s\t%s\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t", property.name.GetString(),
              e.modelName.c_str(), AzimuthText(m.azimuth).GetString(), m.ratio, MajorRange(m),
              MinorRange(m), m.model.nugget, m.model.partialSill);
  // The model string has its own number format, so its azimuth and sill can show more digits than
  // the columns do.
  return line + ErrorText(e.azimuthError) + "\t" + ErrorText(e.ratioError) + "\t" +
         ModelString(e.nested).c_str();
}

CString AnisotropyTableText(const std::vector<PropertyAnisotropy>& properties) {
  CString text = kAnisotropyTableHeader;
  text += "\n";
  for (const PropertyAnisotropy& property : properties) {
    text += AnisotropyTableLine(property);
    text += "\n";
  }
  return text;
}

CString AnisotropyNotes(const std::vector<PropertyAnisotropy>& properties) {
  CString notes;
  for (const PropertyAnisotropy& property : properties) {
    if (property.estimate.status == AnisotropyStatus::kOk) continue;
    notes += property.name;
    notes += ": ";
    notes += AnisotropyStatusText(property.estimate.status);
    notes += "\n";
  }
  return notes;
}
