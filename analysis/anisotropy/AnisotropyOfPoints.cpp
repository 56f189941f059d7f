/*
 * Estimates the anisotropy of one property after another from its points and its omnidirectional
 * fit, reporting progress between them and stopping early on a cancel.
 */
#include "analysis/anisotropy/AnisotropyOfPoints.h"

#include "analysis/result/ResultFile.h"

std::vector<PropertyAnisotropy> EstimateAnisotropyOfPoints(const RunPoints& points,
                                                           const std::vector<PropertyFit>& fits,
                                                           const RunControl& control) {
  const std::vector<PropertyPoints> properties = PropertyPointsOf(points);
  std::vector<PropertyAnisotropy> estimates;
  const size_t count = points.names.size();
  for (size_t p = 0; p < count; ++p) {
    PropertyAnisotropy property;
    // As the result file writes it, where the fits read it from one.
    property.name = p < fits.size() ? fits[p].name : CString(ResultHeaderName(points.names[p]));
    if (p < fits.size() && p < properties.size()) {
      property.estimate = EstimateAnisotropy(properties[p], fits[p].fit, control);
    }
    estimates.push_back(property);
    // Tested before the progress call, so a cancel during the estimate above reports no further
    // step; the list may then be short and its last entry unfinished.
    if (control.Cancelled()) return estimates;
    if (control.progress) {
      RunProgress done;
      // Counts finished properties: after the second of four the share is 0.5.
      done.share = static_cast<double>(p + 1) / static_cast<double>(count);
      control.progress(done);
    }
  }
  return estimates;
}
