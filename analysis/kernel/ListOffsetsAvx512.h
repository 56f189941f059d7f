// Sixteen entries of a neighbourhood list at a time, for the loops written
// for AVX-512: their offsets widened to 32 bits, and the positions the
// neighbourhood's bands give them.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "analysis/kernel/NeighbourhoodBands.h"

template <typename Offset>
__attribute__((target("avx512f,avx512vl"))) inline __m512i LoadSixteenOffsets(
    const Offset* offsets) {
  if constexpr (sizeof(Offset) == 2) {
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets)));
  } else {
    return _mm512_loadu_si512(offsets);
  }
}

// NeighbourhoodBands::PositionAt, sixteen lanes at once.
struct BandShiftsAvx512 {
  __m512i second, third, shift0, shift1, shift2;

  __attribute__((target("avx512f,avx512vl"))) explicit BandShiftsAvx512(
      const NeighbourhoodBands& bands)
      : second(_mm512_set1_epi32(bands.second)),
        third(_mm512_set1_epi32(bands.third)),
        shift0(_mm512_set1_epi32(bands.shift[0])),
        shift1(_mm512_set1_epi32(bands.shift[1])),
        shift2(_mm512_set1_epi32(bands.shift[2])) {}

  __attribute__((target("avx512f,avx512vl"))) __m512i PositionsAt(__m512i offset) const {
    __m512i shift = _mm512_mask_mov_epi32(shift0, _mm512_cmpge_epi32_mask(offset, second), shift1);
    shift = _mm512_mask_mov_epi32(shift, _mm512_cmpge_epi32_mask(offset, third), shift2);
    return _mm512_add_epi32(offset, shift);
  }
};

#endif
