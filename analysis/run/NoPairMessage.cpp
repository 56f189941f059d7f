/*
 * Explains a run whose classes are all empty. It first looks for a counted pair, which ends the
 * matter with an empty string, and then picks one reason from the directions and the lag
 * parameters.
 */
#include "analysis/run/NoPairMessage.h"

#include <cstdint>

CString NoPairMessage(const std::vector<Semivariogram>& results, const LagParameters& lags) {
  if (results.empty()) return CString();
  bool anyPairClassed = false;
  for (const Semivariogram& result : results) {
    for (int32_t k = 0; k < result.classes(); ++k) {
      if (result.Count(k) > 0) return CString();
    }
    anyPairClassed = anyPairClassed || result.anyPairClassed();
  }
  const double maxDistance = lags.maxDistance;
  CString reason;
  // Tested first, as a width of 0 explains the empty classes whatever the distances are. With an
  // interval of 10, a width of 10 leads to the text on the maximum distance alone, a width of 4 to
  // the one that also names the gaps between bands.
  if (lags.bandWidth == 0) {
    reason = "the band width is 0, so no class can take a pair.";
  } else if (anyPairClassed) {
    // Only the directions left the pairs out.
    reason = results.size() > 1
                 ? "no pair lies in any of the directions, though other pairs are at the "
                   "distances of their lag classes."
                 : "no pair lies in the direction, though other pairs are at the distances of "
                   "its lag classes.";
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
