/*
 * Filters a fixed list of units, widest first, by HasVectorUnit, and maps a unit to the text a
 * test prints; the list's order is the result's order.
 */
#include "analysis/testing/EveryVectorUnit.h"

std::vector<VectorUnit> VectorUnitsOfProcessor() {
  std::vector<VectorUnit> units;
  for (VectorUnit unit : {VectorUnit::kAvx512, VectorUnit::kAvx2, VectorUnit::kPlain}) {
    if (HasVectorUnit(unit)) units.push_back(unit);
  }
  return units;
}

const char* VectorUnitName(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kAvx512:
      return "AVX-512";
    case VectorUnit::kAvx2:
      return "AVX2";
    case VectorUnit::kPlain:
      break;
  }
  return "plain";
}
