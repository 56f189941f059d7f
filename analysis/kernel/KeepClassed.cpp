#include "analysis/kernel/KeepClassed.h"

#include "analysis/kernel/ListOffsetsAvx512.h"
#include "analysis/kernel/VectorUnits.h"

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

// The entries of eight pairs packed into 64-bit lanes, the kept ones moved
// together in a register and stored whole (a compressing store to memory is
// slow on some processors); returns how many.
__attribute__((target("avx512f,avx512vl"))) inline int32_t StoreKept(__m256i p, __m256i k,
                                                                     __mmask8 withClass,
                                                                     PairEntry* out) {
  // The masked forms with every lane set: the plain ones leave GCC 12
  // warning about their undefined fill.
  const __m512i entries =
      _mm512_or_si512(_mm512_maskz_cvtepu32_epi64(0xFF, p),
                      _mm512_maskz_slli_epi64(0xFF, _mm512_maskz_cvtepu32_epi64(0xFF, k), 32));
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi64(withClass, entries));
  return __builtin_popcount(withClass);
}

// Eight pairs at a time.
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
    kept += StoreKept(p, k, _mm256_cmplt_epi32_mask(k, limit), out + kept);
  }
  return kept + KeepClassedOneByOne(classes + t, at + t, count - t, none, out + kept);
}

// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sixteen listed partners at a time: their classes gathered by offset, the
// positions shifted by band.
template <typename Offset>
__attribute__((target("avx512f,avx512vl"))) int32_t KeepListedAvx512(
    const Offset* offsets, int32_t count, const int32_t* classes, const NeighbourhoodBands& bands,
    int32_t none, PairEntry* out) {
  const __m512i limit = _mm512_set1_epi32(none);
  const BandShiftsAvx512 shifts(bands);
  int32_t kept = 0;
  int32_t t = 0;
  for (; t + 16 <= count; t += 16) {
    const __m512i offset = LoadSixteenOffsets(offsets + t);
    const __m512i k = _mm512_i32gather_epi32(offset, classes, 4);
    const __m512i p = shifts.PositionsAt(offset);
    const __mmask16 withClass = _mm512_cmplt_epi32_mask(k, limit);
    kept += StoreKept(_mm512_castsi512_si256(p), _mm512_castsi512_si256(k),
                      static_cast<__mmask8>(withClass), out + kept);
    kept += StoreKept(_mm512_extracti64x4_epi64(p, 1), _mm512_extracti64x4_epi64(k, 1),
                      static_cast<__mmask8>(withClass >> 8), out + kept);
  }
  return kept + KeepListedOneByOne(offsets + t, count - t, classes, bands, none, out + kept);
}
#pragma GCC diagnostic pop

}  // namespace

int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out) {
  if (ChosenVectorUnit() == VectorUnit::kAvx512) {
    return KeepClassedAvx512(classes, at, count, none, out);
  }
  return KeepClassedOneByOne(classes, at, count, none, out);
}

int32_t KeepListed(const uint16_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out) {
  if (ChosenVectorUnit() == VectorUnit::kAvx512) {
    return KeepListedAvx512(offsets, count, classes, bands, none, out);
  }
  return KeepListedOneByOne(offsets, count, classes, bands, none, out);
}

int32_t KeepListed(const int32_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out) {
  if (ChosenVectorUnit() == VectorUnit::kAvx512) {
    return KeepListedAvx512(offsets, count, classes, bands, none, out);
  }
  return KeepListedOneByOne(offsets, count, classes, bands, none, out);
}

#else

int32_t KeepClassed(const int32_t* classes, const int32_t* at, int32_t count, int32_t none,
                    PairEntry* out) {
  return KeepClassedOneByOne(classes, at, count, none, out);
}

int32_t KeepListed(const uint16_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out) {
  return KeepListedOneByOne(offsets, count, classes, bands, none, out);
}

int32_t KeepListed(const int32_t* offsets, int32_t count, const int32_t* classes,
                   const NeighbourhoodBands& bands, int32_t none, PairEntry* out) {
  return KeepListedOneByOne(offsets, count, classes, bands, none, out);
}

#endif
