/*
 * Adds the squared differences between a point's values and its partners' to running sums per map
 * cell, with up to four properties side by side in one 256-bit vector. AddPairsFor picks a loop by
 * property count and vector unit, and the caller runs it on each point's range of pairs. With
 * `pairs` null a loop raises one count per cell; otherwise it leaves `counts` alone and counts per
 * cell and property. Sums are updated in place, so two threads must not add to the same cell at
 * once.
 */
#include "analysis/map/MapCellSums.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// AddPairs for one to four properties, one lane per property: each lane
// subtracts, squares and adds as the scalar loop does.
__attribute__((target("avx512f,avx512vl"))) void AddPairsAvx512(
    const double* vi, const double* values, size_t stride, const int32_t* pairCells,
    const int32_t* partners, size_t k, size_t end, int32_t properties, double* sums,
    int64_t* counts, int64_t* pairs) {
  // One bit per property: 3 properties give binary 0111. Masked-off lanes are neither loaded nor
  // stored, which matters because the fourth double after a 3-property cell's start is already the
  // next cell's first sum.
  const __mmask8 lanes = static_cast<__mmask8>((1u << properties) - 1);
  const __m256d own = _mm256_maskz_loadu_pd(lanes, vi);
  const __m256i one = _mm256_set1_epi64x(1);
  for (; k < end; ++k) {
    const int64_t cell = pairCells[k];
    const __m256d partner = _mm256_maskz_loadu_pd(lanes, values + size_t(partners[k]) * stride);
    const __m256d d = _mm256_sub_pd(own, partner);
    const __m256d square = _mm256_mul_pd(d, d);
    double* cellSums = sums + cell * properties;
    if (pairs == nullptr) {
      ++counts[cell];
      _mm256_mask_storeu_pd(cellSums, lanes,
                            _mm256_add_pd(_mm256_maskz_loadu_pd(lanes, cellSums), square));
      continue;
    }
    // A missing value on either side leaves its property out.
    const __mmask8 numbers = _mm256_mask_cmp_pd_mask(lanes, d, d, _CMP_ORD_Q);
    // A NaN difference is unordered with itself and clears its lane's bit, so neither the sum nor
    // the pair count of that property changes.
    _mm256_mask_storeu_pd(cellSums, numbers,
                          _mm256_add_pd(_mm256_maskz_loadu_pd(numbers, cellSums), square));
    int64_t* cellPairs = pairs + cell * properties;
    _mm256_mask_storeu_epi64(cellPairs, numbers,
                             _mm256_add_epi64(_mm256_maskz_loadu_epi64(numbers, cellPairs), one));
  }
}
#pragma GCC diagnostic pop

// The same with AVX2's masked loads and stores.
__attribute__((target("avx2"))) void AddPairsAvx2(const double* vi, const double* values,
                                                  size_t stride, const int32_t* pairCells,
                                                  const int32_t* partners, size_t k, size_t end,
                                                  int32_t properties, double* sums, int64_t* counts,
                                                  int64_t* pairs) {
  // AVX2 masks fill whole lanes: 3 properties compared with 0, 1, 2, 3 set lanes 0 to 2 to all
  // ones and leave lane 3 zero.
  const __m256i lanes =
      _mm256_cmpgt_epi64(_mm256_set1_epi64x(properties), _mm256_setr_epi64x(0, 1, 2, 3));
  const __m256d own = _mm256_maskload_pd(vi, lanes);
  const __m256i one = _mm256_set1_epi64x(1);
  for (; k < end; ++k) {
    const int64_t cell = pairCells[k];
    const __m256d partner = _mm256_maskload_pd(values + size_t(partners[k]) * stride, lanes);
    const __m256d d = _mm256_sub_pd(own, partner);
    const __m256d square = _mm256_mul_pd(d, d);
    double* cellSums = sums + cell * properties;
    if (pairs == nullptr) {
      ++counts[cell];
      _mm256_maskstore_pd(cellSums, lanes,
                          _mm256_add_pd(_mm256_maskload_pd(cellSums, lanes), square));
      continue;
    }
    // A missing value on either side leaves its property out.
    const __m256i numbers =
        _mm256_and_si256(lanes, _mm256_castpd_si256(_mm256_cmp_pd(d, d, _CMP_ORD_Q)));
    // The AND with `lanes` is needed: an unused lane holds 0 - 0 = 0, which passes the NaN test
    // and would otherwise be stored into the next cell.
    _mm256_maskstore_pd(cellSums, numbers,
                        _mm256_add_pd(_mm256_maskload_pd(cellSums, numbers), square));
    auto* cellPairs = reinterpret_cast<long long*>(pairs + cell * properties);
    _mm256_maskstore_epi64(cellPairs, numbers,
                           _mm256_add_epi64(_mm256_maskload_epi64(cellPairs, numbers), one));
  }
}
#endif

}  // namespace

AddPairsLoop AddPairsFor(int32_t properties, VectorUnit unit) {
#if defined(__x86_64__)
  if (properties >= 1 && properties <= 4) {
    switch (unit) {
      case VectorUnit::kAvx512:
        return AddPairsAvx512;
      case VectorUnit::kAvx2:
        return AddPairsAvx2;
      default:
        break;
    }
  }
#endif
  // The scalar loops serve units without a vector loop and other processors; from five properties
  // on, AddPairs<0> reads the number at run time.
  switch (properties) {
    case 1:
      return AddPairs<1>;
    case 2:
      return AddPairs<2>;
    case 3:
      return AddPairs<3>;
    case 4:
      return AddPairs<4>;
    default:
      return AddPairs<0>;
  }
}
