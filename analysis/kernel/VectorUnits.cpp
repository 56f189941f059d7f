/*
 * Decides which compiled form of a loop runs, from what the processor offers and what a caller has
 * chosen. The widest unit is detected once; a choice, held in one process-wide atomic, takes
 * precedence over it. Each lookup reads the atomic anew, so a new choice counts from the next
 * lookup on.
 */
#include "analysis/kernel/VectorUnits.h"

#include <atomic>

namespace {

#if defined(__x86_64__)
bool CpuHas(VectorUnit unit) {
  __builtin_cpu_init();
  switch (unit) {
    case VectorUnit::kAvx512:
      // All four subsets that DALK_TARGET_AVX512 compiles for: lacking one, the processor could
      // meet an instruction it cannot run.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    case VectorUnit::kAvx2:
      return __builtin_cpu_supports("avx2");
    case VectorUnit::kPlain:
      break;
  }
  return true;
}

bool HasSse41() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1");
}
#else
bool CpuHas(VectorUnit unit) { return unit == VectorUnit::kPlain; }
bool HasSse41() { return false; }
#endif

VectorUnit Widest() {
  static const VectorUnit widest = CpuHas(VectorUnit::kAvx512) ? VectorUnit::kAvx512
                                   : CpuHas(VectorUnit::kAvx2) ? VectorUnit::kAvx2
                                                               : VectorUnit::kPlain;
  return widest;
}

// The unit chosen, as an int; -1 until anyone asks or chooses.
std::atomic<int> g_chosen{-1};

}  // namespace

bool HasVectorUnit(VectorUnit unit) {
  // Relies on the enumerators running from narrowest to widest.
  return unit == VectorUnit::kPlain || static_cast<int>(unit) <= static_cast<int>(Widest());
}

bool ChooseVectorUnit(VectorUnit unit) {
  if (!HasVectorUnit(unit)) return false;
  g_chosen.store(static_cast<int>(unit), std::memory_order_relaxed);
  return true;
}

void ChooseWidestVectorUnit() {
  g_chosen.store(static_cast<int>(Widest()), std::memory_order_relaxed);
}

VectorUnit ChosenVectorUnit() {
  const int chosen = g_chosen.load(std::memory_order_relaxed);
  // The fallback is not stored, so g_chosen stays -1 until a unit is chosen.
  return chosen >= 0 ? static_cast<VectorUnit>(chosen) : Widest();
}

UnitLoops ChosenLoops(UnitLoops widest) {
  static const bool sse41 = HasSse41();
  UnitLoops loops = UnitLoops::kPlain;
  switch (ChosenVectorUnit()) {
    case VectorUnit::kAvx512:
      loops = UnitLoops::kAvx512;
      break;
    case VectorUnit::kAvx2:
      loops = UnitLoops::kAvx2;
      break;
    case VectorUnit::kPlain:
      loops = sse41 ? UnitLoops::kSse41 : UnitLoops::kPlain;
      break;
  }
  // The lower of the two: kAvx512 chosen for a loop compiled up to kAvx2 gives kAvx2.
  return static_cast<int>(loops) <= static_cast<int>(widest) ? loops : widest;
}
