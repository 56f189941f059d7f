// The vector units a test holds whole runs against the plain loops on: each
// one the processor has, chosen for the runs of a scope.
#pragma once

#include <vector>

#include "analysis/kernel/SemivariogramKernel.h"

// The units the processor has, widest first, plain last.
std::vector<VectorUnit> VectorUnitsOfProcessor();

// "AVX-512", "AVX2" or "plain", for a test's messages.
const char* VectorUnitName(VectorUnit unit);

// Chooses `unit` (which the processor must have) for the runs of its scope;
// the widest again after it.
class ChosenUnitScope {
 public:
  explicit ChosenUnitScope(VectorUnit unit) { ChooseVectorUnit(unit); }
  ~ChosenUnitScope() { ChooseWidestVectorUnit(); }
  ChosenUnitScope(const ChosenUnitScope&) = delete;
  ChosenUnitScope& operator=(const ChosenUnitScope&) = delete;
};
