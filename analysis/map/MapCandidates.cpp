#include "analysis/map/MapCandidates.h"

#if defined(__x86_64__) && !defined(DALK_NO_VECTOR_CLONES)
#include <immintrin.h>
#define DALK_MAP_VECTOR_UNITS 1
#endif

// On x86-64 the loops are compiled for several vector units and the widest
// one present is chosen at load time (AVX2 gathers the partners'
// coordinates; AVX-512 keeps pairs by compressing stores). ThreadSanitizer
// builds go without: the clones' load-time resolvers run before its runtime
// is ready.
#ifdef DALK_MAP_VECTOR_UNITS
#define DALK_MAP_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define DALK_MAP_CLONES
#endif

DALK_MAP_CLONES
void CellsOfCandidates(const MapLayout& layout, int32_t i, const int32_t* partners, int64_t count,
                       const double* records, int64_t stride, int32_t* cells) {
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

#ifdef DALK_MAP_VECTOR_UNITS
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
#ifdef DALK_MAP_VECTOR_UNITS
  static const bool avx512 = __builtin_cpu_supports("avx512f");
  if (avx512) return KeepPairsAvx512(cells, partners, count, keptCells, keptPartners);
#endif
  return KeepPairsPlain(cells, partners, count, keptCells, keptPartners);
}
