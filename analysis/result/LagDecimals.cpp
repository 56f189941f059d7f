/*
 * Prints the interval with ever more decimals until the text reads back as the same float.
 */
#include "analysis/result/LagDecimals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int LagDecimals(double interval) {
  if (!std::isfinite(interval) || interval == std::floor(interval)) return 0;
  const float stored = static_cast<float>(interval);
  for (int decimals = 1; decimals < kMaxLagDecimals; ++decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, interval);
    // 0.25 prints as 0.2, then as 0.25, which returns 2.
    if (std::strtof(text, nullptr) == stored) return decimals;
  }
  return kMaxLagDecimals;
}
