#include "analysis/kernel/KeepClassed.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

int32_t KeepClassedOneByOne(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                            PairEntry* out) {
  // Without a branch per pair: every pair is written, and only one with a
  // class moves the end on.
  int32_t kept = 0;
  for (int32_t t = 0; t < count; ++t) {
    out[kept] = {at[t], classes[t]};
    kept += classes[t] < none;
  }
  return kept;
}

#if defined(__x86_64__)

namespace {

static_assert(sizeof(PairEntry) == 8,
              "an entry is one 64-bit lane: the position low, the class high");

// Eight pairs at a time: their entries packed into 64-bit lanes, the kept
// ones moved together in a register and stored whole (a compressing store to
// memory is slow on some processors).
__attribute__((target("avx512f,avx512vl"))) int32_t KeepClassedAvx512(const int32_t* classes,
                                                                      const int32_t* at,
                                                                      int32_t count, int32_t none,
                                                                      PairEntry* out) {
  const __m256i limit = _mm256_set1_epi32(none);
  int32_t kept = 0;
  int32_t t = 0;
  for (; t + 8 <= count; t += 8) {
    const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(classes + t));
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + t));
    const __mmask8 withClass = _mm256_cmplt_epi32_mask(k, limit);
    // The masked forms with every lane set: the plain ones leave GCC 12
    // warning about their undefined fill.
    const __m512i entries =
        _mm512_or_si512(_mm512_maskz_cvtepu32_epi64(0xFF, p),
                        _mm512_maskz_slli_epi64(0xFF, _mm512_maskz_cvtepu32_epi64(0xFF, k), 32));
    _mm512_storeu_si512(out + kept, _mm512_maskz_compress_epi64(withClass, entries));
    kept += __builtin_popcount(withClass);
  }
  return kept + KeepClassedOneByOne(classes + t, at + t, count - t, none, out + kept);
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return has;
}

}  // namespace

int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out) {
  if (HasAvx512()) return KeepClassedAvx512(classes, at, count, none, out);
  return KeepClassedOneByOne(classes, at, count, none, out);
}

#else

int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out) {
  return KeepClassedOneByOne(classes, at, count, none, out);
}

#endif
