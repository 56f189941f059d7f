// The vector units of the kernel's and the map's loops, chosen in one place
// (ChooseVectorUnit in SemivariogramKernel.h): a loop written once is
// compiled for each unit with DALK_UNIT_LOOPS, and the hand-written ones
// ask ChosenVectorUnit() which to take. No load-time resolver is involved,
// so every unit also runs under ThreadSanitizer.
#pragma once

#include "analysis/kernel/SemivariogramKernel.h"

#if defined(__x86_64__)
// What each unit compiles for. SSE4.1 is the least that rounds up in a
// vector instruction (without it ceil is a call per pair): the plain unit
// takes it where the processor has it.
#define DALK_TARGET_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq")))
#define DALK_TARGET_AVX2 __attribute__((target("avx2")))
#define DALK_TARGET_SSE41 __attribute__((target("sse4.1")))
#else
#define DALK_TARGET_AVX512
#define DALK_TARGET_AVX2
#define DALK_TARGET_SSE41
#endif

// The compiled forms of a loop, which the units map to.
enum class UnitLoops { kPlain, kSse41, kAvx2, kAvx512 };

// The form of the chosen unit, for loops compiled up to `widest`.
UnitLoops ChosenLoops(UnitLoops widest = UnitLoops::kAvx512);

// Defines `ret name params`, a call of the always-inline `name##Body args`,
// compiled for every unit up to `widest` (kAvx2 where AVX-512 makes a loop
// no faster) and taking the chosen one's form. `params` and `args` are
// parenthesised: (int32_t n, double* out) and (n, out).
#define DALK_UNIT_LOOPS(widest, ret, name, params, args)                 \
  DALK_TARGET_AVX512 ret name##Avx512 params { return name##Body args; } \
  DALK_TARGET_AVX2 ret name##Avx2 params { return name##Body args; }     \
  DALK_TARGET_SSE41 ret name##Sse41 params { return name##Body args; }   \
  ret name##Plain params { return name##Body args; }                     \
  ret name params {                                                      \
    switch (ChosenLoops(UnitLoops::widest)) {                            \
      case UnitLoops::kAvx512:                                           \
        return name##Avx512 args;                                        \
      case UnitLoops::kAvx2:                                             \
        return name##Avx2 args;                                          \
      case UnitLoops::kSse41:                                            \
        return name##Sse41 args;                                         \
      case UnitLoops::kPlain:                                            \
        break;                                                           \
    }                                                                    \
    return name##Plain args;                                             \
  }
