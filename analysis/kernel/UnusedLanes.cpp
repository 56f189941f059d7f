#include "analysis/kernel/UnusedLanes.h"

#include "analysis/kernel/LaneLayout.h"

int32_t DropUnusedLanes(double* values, int32_t count) {
  // The lanes up to the last one that holds something other than 0.
  int32_t used = 1;
  for (int64_t i = 0; i < count && used < kLanesPerGroup; ++i) {
    const double* point = values + i * kLanesPerGroup;
    for (int32_t lane = kLanesPerGroup - 1; lane >= used; --lane) {
      if (point[lane] != 0) {
        used = lane + 1;
        break;
      }
    }
  }
  if (used == kLanesPerGroup) return 0;
  // Forward: a point's kept lanes never move past lanes still to be read.
  for (int64_t i = 1; i < count; ++i) {
    for (int32_t lane = 0; lane < used; ++lane) {
      values[i * used + lane] = values[i * kLanesPerGroup + lane];
    }
  }
  return used;
}
