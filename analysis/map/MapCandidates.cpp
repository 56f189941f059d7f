#include "analysis/map/MapCandidates.h"

#include "analysis/kernel/VectorUnits.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The loops are compiled for every vector unit and take the run's
// (VectorUnits.h; AVX-512 keeps pairs by compressing stores). With AVX2 or
// AVX-512 the cells of the candidates have loops of their own, which read a
// partner's two coordinates in one load: the compiler's loops read them one
// by one, which took most of the map's time.

namespace {

__attribute__((always_inline)) inline void CellsOneByOneBody(const MapLayout& layout, int32_t i,
                                                             const int32_t* partners, int64_t count,
                                                             const double* records, int64_t stride,
                                                             int32_t* cells) {
  const double xi = records[i * stride];
  const double yi = records[i * stride + 1];
  const double left = layout.left();
  const double right = layout.right();
  const double top = layout.top();
  const double bottom = layout.bottom();
  const double width = layout.width();
  const int32_t side = layout.cellsPerAxis();
  const double last = side - 1;
  for (int64_t k = 0; k < count; ++k) {
    const int32_t j = partners[k];
    const double dx = xi - records[j * stride];
    const double dy = yi - records[j * stride + 1];
    const bool inside = (left <= dx) & (dx <= right) & (bottom <= dy) & (dy <= top) & (j != i);
    // Inside the map both quotients are >= 0, where truncation is floor, and
    // min(floor(q), K - 1) = trunc(min(q, K - 1)); outside, the clamp only
    // keeps the conversion in range.
    double column = (dx - left) / width;
    double row = (top - dy) / width;
    column = column > 0 ? column : 0;
    column = column < last ? column : last;
    row = row > 0 ? row : 0;
    row = row < last ? row : last;
    const int32_t cell = static_cast<int32_t>(row) * side + static_cast<int32_t>(column);
    cells[k] = inside ? cell : -1;
  }
}

DALK_UNIT_LOOPS(kAvx512, void, CellsOneByOne,
                (const MapLayout& layout, int32_t i, const int32_t* partners, int64_t count,
                 const double* records, int64_t stride, int32_t* cells),
                (layout, i, partners, count, records, stride, cells))

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The coordinates of the points at `at[0..7]` (record offsets) as two
// vectors of x and of y, in that order: each point's x and y are read in
// one load and the pairs transposed.
__attribute__((target("avx512f,avx512vl"), always_inline)) inline void LoadCoordinates(
    const double* records, const int64_t* at, __m512d* x, __m512d* y) {
  auto pair = [&](int t) { return _mm_castpd_ps(_mm_loadu_pd(records + at[t])); };
  // Points 0, 2, 4, 6 in one vector and 1, 3, 5, 7 in the other, so that
  // interleaving their lanes puts them back in order.
  __m512 even = _mm512_castps128_ps512(pair(0));
  even = _mm512_insertf32x4(even, pair(2), 1);
  even = _mm512_insertf32x4(even, pair(4), 2);
  even = _mm512_insertf32x4(even, pair(6), 3);
  __m512 odd = _mm512_castps128_ps512(pair(1));
  odd = _mm512_insertf32x4(odd, pair(3), 1);
  odd = _mm512_insertf32x4(odd, pair(5), 2);
  odd = _mm512_insertf32x4(odd, pair(7), 3);
  *x = _mm512_unpacklo_pd(_mm512_castps_pd(even), _mm512_castps_pd(odd));
  *y = _mm512_unpackhi_pd(_mm512_castps_pd(even), _mm512_castps_pd(odd));
}

// CellsOneByOne eight candidates at a time, with the same arithmetic bit
// for bit (subtraction, division, clamps, truncation); the rest one by one.
__attribute__((target("avx512f,avx512vl"))) void CellsAvx512(const MapLayout& layout, int32_t i,
                                                             const int32_t* partners, int64_t count,
                                                             const double* records, int64_t stride,
                                                             int32_t* cells) {
  const __m512d xi = _mm512_set1_pd(records[i * stride]);
  const __m512d yi = _mm512_set1_pd(records[i * stride + 1]);
  const __m512d left = _mm512_set1_pd(layout.left());
  const __m512d right = _mm512_set1_pd(layout.right());
  const __m512d top = _mm512_set1_pd(layout.top());
  const __m512d bottom = _mm512_set1_pd(layout.bottom());
  const __m512d width = _mm512_set1_pd(layout.width());
  const __m512d zero = _mm512_setzero_pd();
  const __m512d last = _mm512_set1_pd(layout.cellsPerAxis() - 1);
  const __m256i side = _mm256_set1_epi32(layout.cellsPerAxis());
  const __m256i self = _mm256_set1_epi32(i);
  const __m256i none = _mm256_set1_epi32(-1);
  int64_t k = 0;
  for (; k + 8 <= count; k += 8) {
    int64_t at[8];
    for (int t = 0; t < 8; ++t) at[t] = int64_t{partners[k + t]} * stride;
    __m512d x, y;
    LoadCoordinates(records, at, &x, &y);
    const __m512d dx = _mm512_sub_pd(xi, x);
    const __m512d dy = _mm512_sub_pd(yi, y);
    __mmask8 inside = _mm512_cmp_pd_mask(left, dx, _CMP_LE_OQ);
    inside = _mm512_mask_cmp_pd_mask(inside, dx, right, _CMP_LE_OQ);
    inside = _mm512_mask_cmp_pd_mask(inside, bottom, dy, _CMP_LE_OQ);
    inside = _mm512_mask_cmp_pd_mask(inside, dy, top, _CMP_LE_OQ);
    const __m256i j = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(partners + k));
    inside = _mm256_mask_cmpneq_epi32_mask(inside, j, self);
    __m512d column = _mm512_div_pd(_mm512_sub_pd(dx, left), width);
    __m512d row = _mm512_div_pd(_mm512_sub_pd(top, dy), width);
    column = _mm512_min_pd(_mm512_max_pd(column, zero), last);
    row = _mm512_min_pd(_mm512_max_pd(row, zero), last);
    const __m256i cell = _mm256_add_epi32(_mm256_mullo_epi32(_mm512_cvttpd_epi32(row), side),
                                          _mm512_cvttpd_epi32(column));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + k),
                        _mm256_mask_mov_epi32(none, inside, cell));
  }
  CellsOneByOne(layout, i, partners + k, count - k, records, stride, cells + k);
}
#pragma GCC diagnostic pop

// CellsOneByOne four candidates at a time with AVX2, the same arithmetic
// bit for bit; the rest one by one. Each partner's x and y are read in one
// load, as in CellsAvx512.
__attribute__((target("avx2"))) void CellsAvx2(const MapLayout& layout, int32_t i,
                                               const int32_t* partners, int64_t count,
                                               const double* records, int64_t stride,
                                               int32_t* cells) {
  const __m256d xi = _mm256_set1_pd(records[i * stride]);
  const __m256d yi = _mm256_set1_pd(records[i * stride + 1]);
  const __m256d left = _mm256_set1_pd(layout.left());
  const __m256d right = _mm256_set1_pd(layout.right());
  const __m256d top = _mm256_set1_pd(layout.top());
  const __m256d bottom = _mm256_set1_pd(layout.bottom());
  const __m256d width = _mm256_set1_pd(layout.width());
  const __m256d zero = _mm256_setzero_pd();
  const __m256d last = _mm256_set1_pd(layout.cellsPerAxis() - 1);
  const __m128i side = _mm_set1_epi32(layout.cellsPerAxis());
  const __m128i self = _mm_set1_epi32(i);
  const __m128i none = _mm_set1_epi32(-1);
  // The low halves of four 64-bit lanes.
  const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  int64_t k = 0;
  for (; k + 4 <= count; k += 4) {
    auto pair = [&](int t) { return _mm_loadu_pd(records + int64_t{partners[k + t]} * stride); };
    // Points 0 and 2 in one vector, 1 and 3 in the other: interleaving their
    // lanes puts them back in order.
    const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(0)), pair(2), 1);
    const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(1)), pair(3), 1);
    const __m256d dx = _mm256_sub_pd(xi, _mm256_unpacklo_pd(even, odd));
    const __m256d dy = _mm256_sub_pd(yi, _mm256_unpackhi_pd(even, odd));
    const __m256d inside = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(left, dx, _CMP_LE_OQ), _mm256_cmp_pd(dx, right, _CMP_LE_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(bottom, dy, _CMP_LE_OQ), _mm256_cmp_pd(dy, top, _CMP_LE_OQ)));
    const __m128i insideLanes =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), lowHalves));
    const __m128i j = _mm_loadu_si128(reinterpret_cast<const __m128i*>(partners + k));
    const __m128i keep = _mm_andnot_si128(_mm_cmpeq_epi32(j, self), insideLanes);
    __m256d column = _mm256_div_pd(_mm256_sub_pd(dx, left), width);
    __m256d row = _mm256_div_pd(_mm256_sub_pd(top, dy), width);
    column = _mm256_min_pd(_mm256_max_pd(column, zero), last);
    row = _mm256_min_pd(_mm256_max_pd(row, zero), last);
    const __m128i cell =
        _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(row), side), _mm256_cvttpd_epi32(column));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k), _mm_blendv_epi8(none, cell, keep));
  }
  CellsOneByOne(layout, i, partners + k, count - k, records, stride, cells + k);
}
#endif

}  // namespace

void CellsOfCandidates(const MapLayout& layout, int32_t i, const int32_t* partners, int64_t count,
                       const double* records, int64_t stride, int32_t* cells, VectorUnit unit) {
#if defined(__x86_64__)
  switch (unit) {
    case VectorUnit::kAvx512:
      return CellsAvx512(layout, i, partners, count, records, stride, cells);
    case VectorUnit::kAvx2:
      return CellsAvx2(layout, i, partners, count, records, stride, cells);
    default:
      break;
  }
#endif
  CellsOneByOne(layout, i, partners, count, records, stride, cells);
}

namespace {

int64_t KeepPairsPlain(const int32_t* cells, const int32_t* partners, int64_t count,
                       int32_t* keptCells, int32_t* keptPartners) {
  int64_t kept = 0;
  for (int64_t k = 0; k < count; ++k) {
    keptCells[kept] = cells[k];
    keptPartners[kept] = partners[k];
    kept += cells[k] >= 0;
  }
  return kept;
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) int64_t KeepPairsAvx512(const int32_t* cells,
                                                           const int32_t* partners, int64_t count,
                                                           int32_t* keptCells,
                                                           int32_t* keptPartners) {
  int64_t kept = 0;
  const __m512i none = _mm512_set1_epi32(-1);
  for (int64_t k = 0; k < count; k += 16) {
    const int64_t left = count - k;
    const __mmask16 present =
        left >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << left) - 1);
    const __m512i cell = _mm512_maskz_loadu_epi32(present, cells + k);
    const __m512i partner = _mm512_maskz_loadu_epi32(present, partners + k);
    const __mmask16 keep = _mm512_mask_cmpgt_epi32_mask(present, cell, none);
    _mm512_mask_compressstoreu_epi32(keptCells + kept, keep, cell);
    _mm512_mask_compressstoreu_epi32(keptPartners + kept, keep, partner);
    kept += __builtin_popcount(keep);
  }
  return kept;
}
#endif

}  // namespace

int64_t KeepPairsInMap(const int32_t* cells, const int32_t* partners, int64_t count,
                       int32_t* keptCells, int32_t* keptPartners) {
#if defined(__x86_64__)
  if (ChosenVectorUnit() == VectorUnit::kAvx512) {
    return KeepPairsAvx512(cells, partners, count, keptCells, keptPartners);
  }
#endif
  return KeepPairsPlain(cells, partners, count, keptCells, keptPartners);
}
