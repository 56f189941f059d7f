/*
 * Tells at run time which vector loops the processor can run and turns kBest into a concrete
 * choice. Where the loops are not compiled in, that choice is kNone.
 */
#include "analysis/map/MapVectorUnits.h"

bool HasMapVectorUnits(MapVectorUnits units) {
#ifdef DALK_MAP_VECTOR_UNITS
  switch (units) {
    case MapVectorUnits::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    case MapVectorUnits::kAvx2:
      return __builtin_cpu_supports("avx2");
    case MapVectorUnits::kBest:
    case MapVectorUnits::kNone:
      return true;
  }
  return false;
#else
  return units == MapVectorUnits::kBest || units == MapVectorUnits::kNone;
#endif
}

MapVectorUnits BestMapVectorUnits(MapVectorUnits units) {
  if (units != MapVectorUnits::kBest) return units;
  // Worked out once, at the first kBest request, trying the widest units first.
  static const MapVectorUnits best =
      HasMapVectorUnits(MapVectorUnits::kAvx512) ? MapVectorUnits::kAvx512
      : HasMapVectorUnits(MapVectorUnits::kAvx2) ? MapVectorUnits::kAvx2
                                                 : MapVectorUnits::kNone;
  return best;
}
