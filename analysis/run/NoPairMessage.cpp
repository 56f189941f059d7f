#include "analysis/run/NoPairMessage.h"

#include <cstdint>

CString NoPairMessage(const Semivariogram& result, const LagParameters& lags) {
  for (int32_t k = 0; k < result.classes(); ++k) {
    if (result.Count(k) > 0) return CString();
  }
  const double maxDistance = lags.maxDistance;
  CString reason;
  if (lags.bandWidth == 0) {
    reason = "the band width is 0, so no class can take a pair.";
  } else if (lags.bandWidth >= lags.interval) {
    // The bands then cover every distance below the maximum.
    reason.Format("every pair is at least the maximum distance (%g m) apart.", maxDistance);
  } else {
    reason.Format(
        "every pair is at least the maximum distance (%g m) apart or lies between the bands of "
        "the lag classes (band width %g m, interval %g m).",
        maxDistance, static_cast<double>(lags.bandWidth), static_cast<double>(lags.interval));
  }
  return "No pair of points fell into a lag class: " + reason;
}
