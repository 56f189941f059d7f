// Which of the map's hand-written vector loops to take: the widest the
// processor has (kBest, what the map uses), or a given one, so that tests
// can hold every one against the plain loops on a processor that has it.
#pragma once

// The hand-written loops are compiled on x86-64, but not for ThreadSanitizer
// builds: their load-time resolvers run before its runtime is ready.
#if defined(__x86_64__) && !defined(DALK_NO_VECTOR_CLONES)
#define DALK_MAP_VECTOR_UNITS 1
#endif

enum class MapVectorUnits {
  kBest,
  kAvx512,  // AVX-512 with VL
  kAvx2,
  kNone,  // the plain loops
};

// Whether the processor has `units`; kBest and kNone always.
bool HasMapVectorUnits(MapVectorUnits units);

// kBest made concrete: the widest units the processor has.
MapVectorUnits BestMapVectorUnits(MapVectorUnits units);
