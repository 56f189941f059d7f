#include "analysis/kernel/PairsInReach.h"

#include <cmath>
#include <limits>

#include "analysis/kernel/KeepClassed.h"
#include "analysis/kernel/ListOffsetsAvx512.h"
#include "analysis/kernel/PairClasses.h"
#include "analysis/kernel/VectorUnits.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The bound, for a pair of points within 1.5 cells of the centre (the row's
// point within 0.5), with u = 2^-24 the unit roundoff of single precision:
// an offset less the centre is off by at most 1.5 side u, the difference of
// two by 2 side u more, so each separation by at most 4 side u and the
// distance by at most sqrt(2) x 4 side u; the squares, their sum and the
// root add at most 1.01 u of the distance, which is below 1.001 side for a
// pair that is not certainly out of reach; the plain loop's own rounding is
// of the order of 2^-52. Together below 6.7 side u: the tolerance is more
// than twice that, and a class is taken as certain only where no edge lies
// within twice the tolerance, so that the plain loop's roundings near an
// edge do not matter either.
//
// The edges in single precision (singleEdges) stay within that margin where
// the interval is at most a cell's side and at least 2^-20 of it, half a
// band at most two sides and the classes fewer than 2^20: a pair that is
// not certainly out of reach is at most 1.001 side apart, so every product
// and difference below is at most 3.01 side and each rounding, of the
// rule's quantities too, at most 3.01 side u. The distances from the
// interval multiples around d take at most three of those, from the band
// edges two more, from the maximum distance two: at most 15.1 side u, which
// with 6.7 side u for d stays well within the margin of 32 side u. Where
// the rounding of d / interval takes the multiple above or below one off,
// one of the two distances from them is at most 0 but for those roundings,
// so that d is not taken as certain; the class numbers, below 2^21, are exact.
FloatReach FloatReachOf(double side, const LagRule& rule) {
  FloatReach reach;
  reach.tolerance = 16 * side * 0x1p-24;
  const double maxDistance = rule.maxDistance;
  const double far = (maxDistance + 2 * reach.tolerance) * (maxDistance + 2 * reach.tolerance);
  float square = static_cast<float>(far);
  if (static_cast<double>(square) < far) {
    square = std::nextafter(square, std::numeric_limits<float>::infinity());
  }
  reach.farSquare = square;
  reach.singleEdges = rule.interval <= side && rule.interval * 0x1p20 >= side &&
                      rule.halfBand <= 2 * side && maxDistance <= side && rule.classes < (1 << 20);
  return reach;
}

bool FloatOffsetsFit(double side) { return side >= 1e-18 && side <= 1e18; }

namespace {

// Marks a class that the squared distance leaves uncertain.
constexpr int32_t kUncertain = -1;

// LagClassOf's class of a pair at distance d, which lies within the
// tolerance of the plain loop's distance, where that is certain: where d
// lies more than twice the tolerance from each edge (the multiples of the
// interval around it, the band's edges and the maximum distance); else
// kUncertain. Branch-free, so that the loops around it vectorise.
inline __attribute__((always_inline)) int32_t CertainClassOf(double d, const LagRule& rule,
                                                             double margin) {
  const double above = std::ceil(d / rule.interval);
  const double fromBelow = d - (above - 1.0) * rule.interval;
  const double toAbove = above * rule.interval - d;
  // Bitwise, so that no test is a branch of its own.
  const bool certain =
      (fromBelow > margin) & (toAbove > margin) & (std::fabs(fromBelow - rule.halfBand) > margin) &
      (std::fabs(toAbove - rule.halfBand) > margin) & (std::fabs(d - rule.maxDistance) > margin);
  const double k = LagClassOf(d, rule.interval, rule.halfBand, rule.maxDistance, rule.classes);
  return static_cast<int32_t>(certain ? k : kUncertain);
}

// The squared single-precision distances of the row's point to `count`
// entries.
__attribute__((always_inline)) inline void SquaresOfBody(float rowX, float rowY, const float* x,
                                                         const float* y, int32_t count,
                                                         float* squares) {
  for (int32_t t = 0; t < count; ++t) {
    const float dx = rowX - x[t];
    const float dy = rowY - y[t];
    squares[t] = dy * dy + dx * dx;
  }
}

DALK_UNIT_LOOPS(kAvx2, void, SquaresOf,
                (float rowX, float rowY, const float* x, const float* y, int32_t count,
                 float* squares),
                (rowX, rowY, x, y, count, squares))

template <typename Offset>
int32_t FindNearPartnersPlain(const FloatRow& row, const float* x, const float* y,
                              const Offset* offsets, int32_t count, const NeighbourhoodBands& bands,
                              const FloatReach& reach, int32_t* positions, float* squares) {
  SquaresOf(row.fx, row.fy, x, y, count, squares);
  // Moved down in place without a branch per pair: every pair is written,
  // and only one that may be in reach moves the end on.
  int32_t near = 0;
  for (int32_t t = 0; t < count; ++t) {
    const float square = squares[t];
    positions[near] = bands.PositionAt(offsets[t]);
    squares[near] = square;
    near += !(square >= reach.farSquare);
  }
  return near;
}

// The classes of the pairs from their squared distances.
__attribute__((always_inline)) inline void ClassesFromSquaresLoopBody(
    const float* squares, int32_t count, const LagRule& rule, double tolerance, int32_t* classes) {
  const LagRule local = rule;
  const double margin = 2 * tolerance;
  for (int32_t c = 0; c < count; ++c) {
    classes[c] = CertainClassOf(std::sqrt(static_cast<double>(squares[c])), local, margin);
  }
}

DALK_UNIT_LOOPS(kAvx512, void, ClassesFromSquaresLoop,
                (const float* squares, int32_t count, const LagRule& rule, double tolerance,
                 int32_t* classes),
                (squares, count, rule, tolerance, classes))

// ClassesFromSquaresLoop and the entries' positions in one pass over a
// list, from its single-precision coordinates.
template <typename Offset>
inline __attribute__((always_inline)) void ClassesOfListedBody(
    const FloatRow& row, const float* x, const float* y, const Offset* offsets, int32_t count,
    const NeighbourhoodBands& bands, const LagRule& rule, double tolerance, int32_t* classes,
    int32_t* positions) {
  const float rowX = row.fx;
  const float rowY = row.fy;
  const LagRule local = rule;
  const double margin = 2 * tolerance;
  const int32_t second = bands.second;
  const int32_t third = bands.third;
  const int32_t shift0 = bands.shift[0];
  const int32_t shift1 = bands.shift[1];
  const int32_t shift2 = bands.shift[2];
  for (int32_t t = 0; t < count; ++t) {
    const float dx = rowX - x[t];
    const float dy = rowY - y[t];
    classes[t] = CertainClassOf(std::sqrt(static_cast<double>(dy * dy + dx * dx)), local, margin);
    const int32_t offset = offsets[t];
    positions[t] = offset + (offset >= third ? shift2 : offset >= second ? shift1 : shift0);
  }
}

DALK_UNIT_LOOPS(kAvx512, void, ClassesOfListed,
                (const FloatRow& row, const float* x, const float* y, const uint16_t* offsets,
                 int32_t count, const NeighbourhoodBands& bands, const LagRule& rule,
                 double tolerance, int32_t* classes, int32_t* positions),
                (row, x, y, offsets, count, bands, rule, tolerance, classes, positions))

DALK_UNIT_LOOPS(kAvx512, void, ClassesOfListed,
                (const FloatRow& row, const float* x, const float* y, const int32_t* offsets,
                 int32_t count, const NeighbourhoodBands& bands, const LagRule& rule,
                 double tolerance, int32_t* classes, int32_t* positions),
                (row, x, y, offsets, count, bands, rule, tolerance, classes, positions))

bool AnyUncertain(const int32_t* classes, int32_t count) {
  int32_t uncertain = 0;
  for (int32_t t = 0; t < count; ++t) uncertain |= classes[t] == kUncertain;
  return uncertain != 0;
}

// The classes the squares leave uncertain, from the points' coordinates,
// as the plain loop classes them.
void SettleUncertain(const FloatRow& row, const int32_t* positions, int32_t count, const double* px,
                     const double* py, const LagRule& rule, int32_t* classes) {
  for (int32_t c = 0; c < count; ++c) {
    if (classes[c] != kUncertain) continue;
    const int32_t p = positions[c];
    ClassifyPairs(row.x, row.y, px + p, py + p, 1, rule, 0, classes + c);
  }
}

#if defined(__x86_64__)

// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sixteen entries at a time, the same arithmetic lane by lane; the partners
// that may be in reach moved together in registers and stored whole.
template <typename Offset>
__attribute__((target("avx512f,avx512vl"))) int32_t FindNearPartnersAvx512(
    const FloatRow& row, const float* x, const float* y, const Offset* offsets, int32_t count,
    const NeighbourhoodBands& bands, const FloatReach& reach, int32_t* positions, float* squares) {
  const __m512 rowX = _mm512_set1_ps(row.fx);
  const __m512 rowY = _mm512_set1_ps(row.fy);
  const __m512 far = _mm512_set1_ps(reach.farSquare);
  const BandShiftsAvx512 shifts(bands);
  int32_t near = 0;
  int32_t t = 0;
  for (; t + 16 <= count; t += 16) {
    // The list is read once per row: asked for ahead without keeping it in
    // the caches that the partners' values need (a prefetch beyond the
    // list's end is ignored).
    _mm_prefetch(reinterpret_cast<const char*>(x + t + 256), _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(y + t + 256), _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(offsets + t + 256), _MM_HINT_NTA);
    const __m512 dx = _mm512_sub_ps(rowX, _mm512_loadu_ps(x + t));
    const __m512 dy = _mm512_sub_ps(rowY, _mm512_loadu_ps(y + t));
    const __m512 square = _mm512_add_ps(_mm512_mul_ps(dy, dy), _mm512_mul_ps(dx, dx));
    const __mmask16 mayReach = _mm512_cmp_ps_mask(square, far, _CMP_NGE_UQ);
    const __m512i position = shifts.PositionsAt(LoadSixteenOffsets(offsets + t));
    _mm512_storeu_si512(positions + near, _mm512_maskz_compress_epi32(mayReach, position));
    _mm512_storeu_ps(squares + near, _mm512_maskz_compress_ps(mayReach, square));
    near += __builtin_popcount(mayReach);
  }
  return near + FindNearPartnersPlain(row, x + t, y + t, offsets + t, count - t, bands, reach,
                                      positions + near, squares + near);
}

// The same sixteen at a time, all in single precision (FloatReach::
// singleEdges), the quotient by the interval a product by its inverse;
// returns whether a class is uncertain.
__attribute__((target("avx512f,avx512vl"))) bool ClassesFromSquaresAvx512(
    const float* squares, int32_t count, const LagRule& rule, double tolerance, int32_t* classes) {
  const __m512 interval = _mm512_set1_ps(static_cast<float>(rule.interval));
  const __m512 inverse = _mm512_set1_ps(static_cast<float>(1.0 / rule.interval));
  const __m512 halfBand = _mm512_set1_ps(static_cast<float>(rule.halfBand));
  const __m512 maxDistance = _mm512_set1_ps(static_cast<float>(rule.maxDistance));
  const __m512 none = _mm512_set1_ps(static_cast<float>(rule.classes));
  const __m512 margin = _mm512_set1_ps(static_cast<float>(2 * tolerance));
  const __m512 one = _mm512_set1_ps(1.0f);
  const __m512 zero = _mm512_setzero_ps();
  const __m512i uncertainClass = _mm512_set1_epi32(kUncertain);
  __mmask16 uncertain = 0;
  for (int32_t c = 0; c < count; c += 16) {
    const __mmask16 lanes =
        count - c >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (count - c)) - 1);
    const __m512 d = _mm512_sqrt_ps(_mm512_maskz_loadu_ps(lanes, squares + c));
    const __m512 above =
        _mm512_roundscale_ps(_mm512_mul_ps(d, inverse), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    const __m512 below = _mm512_sub_ps(above, one);
    const __m512 fromBelow = _mm512_sub_ps(d, _mm512_mul_ps(below, interval));
    const __m512 toAbove = _mm512_sub_ps(_mm512_mul_ps(above, interval), d);
    __mmask16 certain = _mm512_cmp_ps_mask(fromBelow, margin, _CMP_GT_OQ);
    certain &= _mm512_cmp_ps_mask(toAbove, margin, _CMP_GT_OQ);
    certain &=
        _mm512_cmp_ps_mask(_mm512_abs_ps(_mm512_sub_ps(fromBelow, halfBand)), margin, _CMP_GT_OQ);
    certain &=
        _mm512_cmp_ps_mask(_mm512_abs_ps(_mm512_sub_ps(toAbove, halfBand)), margin, _CMP_GT_OQ);
    certain &= _mm512_cmp_ps_mask(_mm512_abs_ps(_mm512_sub_ps(d, maxDistance)), margin, _CMP_GT_OQ);
    // LagClassOf's choice: the class above within its band, else the one
    // below within its band; none beyond the maximum distance or below 0.
    __m512 k = _mm512_mask_mov_ps(none, _mm512_cmp_ps_mask(toAbove, halfBand, _CMP_LT_OQ), above);
    k = _mm512_mask_mov_ps(k, _mm512_cmp_ps_mask(fromBelow, halfBand, _CMP_LE_OQ), below);
    const __mmask16 classed =
        _mm512_cmp_ps_mask(d, maxDistance, _CMP_LT_OQ) & _mm512_cmp_ps_mask(k, zero, _CMP_GE_OQ);
    k = _mm512_mask_mov_ps(none, classed, k);
    const __m512i result = _mm512_mask_mov_epi32(uncertainClass, certain, _mm512_cvttps_epi32(k));
    _mm512_mask_storeu_epi32(classes + c, lanes, result);
    uncertain |= static_cast<__mmask16>(lanes & ~certain);
  }
  return uncertain != 0;
}
#pragma GCC diagnostic pop

// For each mask of eight lanes, the lanes it sets first: the indices that
// move them together.
struct CompressTable {
  alignas(32) int32_t lanes[256][8];
};

constexpr CompressTable MakeCompressTable() {
  CompressTable table{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int lane = 0; lane < 8; ++lane) {
      if (mask >> lane & 1) table.lanes[mask][n++] = lane;
    }
  }
  return table;
}

constexpr CompressTable kCompress = MakeCompressTable();

// FindNearPartnersAvx512 eight at a time with AVX2, the partners that may
// be in reach moved together by a permutation from kCompress.
template <typename Offset>
__attribute__((target("avx2"))) int32_t FindNearPartnersAvx2(
    const FloatRow& row, const float* x, const float* y, const Offset* offsets, int32_t count,
    const NeighbourhoodBands& bands, const FloatReach& reach, int32_t* positions, float* squares) {
  const __m256 rowX = _mm256_set1_ps(row.fx);
  const __m256 rowY = _mm256_set1_ps(row.fy);
  const __m256 far = _mm256_set1_ps(reach.farSquare);
  // offset >= second as offset > second - 1, which does not overflow.
  const __m256i lastOfFirst = _mm256_set1_epi32(bands.second - 1);
  const __m256i lastOfSecond = _mm256_set1_epi32(bands.third - 1);
  const __m256i shift0 = _mm256_set1_epi32(bands.shift[0]);
  const __m256i shift1 = _mm256_set1_epi32(bands.shift[1]);
  const __m256i shift2 = _mm256_set1_epi32(bands.shift[2]);
  int32_t near = 0;
  int32_t t = 0;
  for (; t + 8 <= count; t += 8) {
    const __m256 dx = _mm256_sub_ps(rowX, _mm256_loadu_ps(x + t));
    const __m256 dy = _mm256_sub_ps(rowY, _mm256_loadu_ps(y + t));
    const __m256 square = _mm256_add_ps(_mm256_mul_ps(dy, dy), _mm256_mul_ps(dx, dx));
    const int mayReach = _mm256_movemask_ps(_mm256_cmp_ps(square, far, _CMP_NGE_UQ));
    __m256i offset;
    if constexpr (sizeof(Offset) == 2) {
      offset =
          _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets + t)));
    } else {
      offset = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + t));
    }
    __m256i shift = _mm256_blendv_epi8(shift0, shift1, _mm256_cmpgt_epi32(offset, lastOfFirst));
    shift = _mm256_blendv_epi8(shift, shift2, _mm256_cmpgt_epi32(offset, lastOfSecond));
    const __m256i order =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.lanes[mayReach]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(positions + near),
                        _mm256_permutevar8x32_epi32(_mm256_add_epi32(offset, shift), order));
    _mm256_storeu_ps(squares + near, _mm256_permutevar8x32_ps(square, order));
    near += __builtin_popcount(static_cast<unsigned>(mayReach));
  }
  return near + FindNearPartnersPlain(row, x + t, y + t, offsets + t, count - t, bands, reach,
                                      positions + near, squares + near);
}

#endif

}  // namespace

template <typename Offset>
int32_t FindNearPartners(const FloatRow& row, const float* x, const float* y, const Offset* offsets,
                         int32_t count, const NeighbourhoodBands& bands, const FloatReach& reach,
                         int32_t* positions, float* squares, VectorUnit loops) {
#if defined(__x86_64__)
  if (loops == VectorUnit::kAvx512) {
    return FindNearPartnersAvx512(row, x, y, offsets, count, bands, reach, positions, squares);
  }
  if (loops == VectorUnit::kAvx2) {
    return FindNearPartnersAvx2(row, x, y, offsets, count, bands, reach, positions, squares);
  }
#endif
  return FindNearPartnersPlain(row, x, y, offsets, count, bands, reach, positions, squares);
}

void ClassifyNearPartners(const FloatRow& row, const float* squares, const int32_t* positions,
                          int32_t count, const double* px, const double* py, const LagRule& rule,
                          const FloatReach& reach, int32_t* classes, VectorUnit loops) {
#if defined(__x86_64__)
  if (loops == VectorUnit::kAvx512 && reach.singleEdges) {
    if (ClassesFromSquaresAvx512(squares, count, rule, reach.tolerance, classes)) {
      SettleUncertain(row, positions, count, px, py, rule, classes);
    }
    return;
  }
#endif
  ClassesFromSquaresLoop(squares, count, rule, reach.tolerance, classes);
  if (AnyUncertain(classes, count)) SettleUncertain(row, positions, count, px, py, rule, classes);
}

template <typename Offset>
int32_t KeepNearPartners(const FloatRow& row, const float* x, const float* y, const Offset* offsets,
                         int32_t count, const NeighbourhoodBands& bands, const double* px,
                         const double* py, const LagRule& rule, const FloatReach& reach,
                         PairEntry* out, VectorUnit loops) {
  int32_t positions[kNearChunk + 16];
  int32_t classes[kNearChunk + 16];
  if (loops == VectorUnit::kPlain) {
    // Without a vector unit to move the partners that may be in reach
    // together, every partner is classified, in one loop that stays a
    // vector loop.
    ClassesOfListed(row, x, y, offsets, count, bands, rule, reach.tolerance, classes, positions);
    if (AnyUncertain(classes, count)) {
      SettleUncertain(row, positions, count, px, py, rule, classes);
    }
    return KeepClassed(classes, positions, count, rule.classes, out);
  }
  float squares[kNearChunk + 16];
  const int32_t near =
      FindNearPartners(row, x, y, offsets, count, bands, reach, positions, squares, loops);
  ClassifyNearPartners(row, squares, positions, near, px, py, rule, reach, classes, loops);
  return KeepClassed(classes, positions, near, rule.classes, out);
}

#define DALK_NEAR_PARTNERS_FOR(Offset)                                                         \
  template int32_t FindNearPartners<Offset>(const FloatRow&, const float*, const float*,       \
                                            const Offset*, int32_t, const NeighbourhoodBands&, \
                                            const FloatReach&, int32_t*, float*, VectorUnit);  \
  template int32_t KeepNearPartners<Offset>(const FloatRow&, const float*, const float*,       \
                                            const Offset*, int32_t, const NeighbourhoodBands&, \
                                            const double*, const double*, const LagRule&,      \
                                            const FloatReach&, PairEntry*, VectorUnit);
DALK_NEAR_PARTNERS_FOR(uint16_t)
DALK_NEAR_PARTNERS_FOR(int32_t)
#undef DALK_NEAR_PARTNERS_FOR
