/*
 * Cross-validates each fitted property with its own nested model and returns one entry per fit,
 * whether or not figures could be computed.
 */
#include "tools/BatchCrossValidation.h"

#include "analysis/kriging/CrossValidation.h"
#include "analysis/input/PropertyPoints.h"
#include "analysis/input/RunPoints.h"

std::vector<CrossValidationColumn> CrossValidateFits(const CDataFile& points,
                                                     const std::vector<PropertyFit>& fits,
                                                     int neighbours, std::FILE* err) {
  const std::vector<PropertyPoints> properties = PropertyPointsOf(ReadRunPoints(points));
  // Sized up front, so a skipped property keeps a default entry and later ones stay at their fit's
  // index.
  std::vector<CrossValidationColumn> figures(fits.size());
  // Fits and properties are paired by position alone, so both must be in column order.
  for (size_t k = 0; k < fits.size() && k < properties.size(); ++k) {
    if (fits[k].fit.status != FitStatus::kOk) continue;
    const CrossValidation cv = CrossValidate(properties[k], fits[k].fit.nested, neighbours);
    if (cv.status == CrossValidationStatus::kOk) {
      figures[k] = cv.figures;
      continue;
    }
    const char* hint =
        cv.status == CrossValidationStatus::kTooManyPoints ? "; give --cv-neighbours" : "";
    std::fprintf(err, "no cross-validation for %s: %s%s\n", fits[k].name.GetString(),
                 cv.reason.c_str(), hint);
  }
  return figures;
}
