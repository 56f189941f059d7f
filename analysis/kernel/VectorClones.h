// On x86-64 the pair loops are compiled for several vector units and the
// widest one present is chosen at load time. SSE4.1 is the least that rounds
// up in a vector instruction; without it ceil becomes a call per pair.
#pragma once

// ThreadSanitizer builds go without: the clones' load-time resolvers run
// before its runtime is ready.
#if defined(__x86_64__) && !defined(DALK_NO_VECTOR_CLONES)
#define DALK_VECTOR_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#else
#define DALK_VECTOR_CLONES(...)
#endif

#if defined(__x86_64__)
// Whether the processor has AVX-512 with VL, for the loops written for it
// by hand; asked once.
inline bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return has;
}
#endif

// The vector units the hand-written loops are written for.
enum class VectorUnit { kPlain, kAvx2, kAvx512 };

// The widest the processor has; AVX-512 with VL and BW.
inline VectorUnit KernelVectorUnit() {
#if defined(__x86_64__)
  static const VectorUnit widest =
      HasAvx512() && __builtin_cpu_supports("avx512bw") ? VectorUnit::kAvx512
      : __builtin_cpu_supports("avx2")                  ? VectorUnit::kAvx2
                                                        : VectorUnit::kPlain;
  return widest;
#else
  return VectorUnit::kPlain;
#endif
}
