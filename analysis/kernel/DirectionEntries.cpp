#include "analysis/kernel/DirectionEntries.h"

#include <cmath>

bool InDirection(double dx, double dy, double d, const PairDirection& direction) {
  if (d == 0) return true;
  const double along = dx * direction.sinAzimuth + dy * direction.cosAzimuth;
  if (!(std::fabs(along) / d >= direction.cosTolerance)) return false;
  if (!direction.banded) return true;
  const double across = dx * direction.cosAzimuth - dy * direction.sinAzimuth;
  return std::fabs(across) <= direction.band;
}

int32_t SplitByDirection(double xi, double yi, const double* x, const double* y,
                         const int32_t* classes, const int32_t* at, int32_t firstAt, int32_t count,
                         int32_t classCount, const DirectionRule& directions, PairEntry* out) {
  int32_t written = 0;
  for (int32_t t = 0; t < count; ++t) {
    const int32_t k = classes[t];
    if (k >= classCount) continue;
    // The separation from point i to point j; its distance as the class
    // rule forms it (the squares do not depend on the sign).
    const double dx = x[t] - xi;
    const double dy = y[t] - yi;
    const double d = std::sqrt(dy * dy + dx * dx);
    const int32_t position = at != nullptr ? at[t] : firstAt + t;
    for (int32_t direction = 0; direction < directions.count; ++direction) {
      if (InDirection(dx, dy, d, directions.directions[direction])) {
        out[written++] = {position, direction * classCount + k};
      }
    }
  }
  return written;
}
