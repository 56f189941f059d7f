/*
 * Turns a row's class bytes into one bit mask per class, and such a mask back into the ascending
 * list of its partners. Both directions choose their loop by the vector unit on each call, and
 * every loop gives the same masks and the same partners. Pairs are taken 64 at a time, one word
 * per class, with the words of one class `classStride` words after those of the class before.
 */
#include "analysis/kernel/ClassMasks.h"

#include "analysis/kernel/VectorUnits.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The bits of the pairs t < count in a word whose first pair is `t`.
inline uint64_t PresentBits(int32_t t, int32_t count) {
  // A full word is a case of its own, since shifting a 64-bit value by 64 is undefined. With 3
  // pairs left the result is 0b111.
  const int32_t left = count - t;
  return left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
}

void MasksPlain(const uint8_t* bytes, int32_t count, int32_t classes, uint64_t* masks,
                int64_t classStride) {
  for (int32_t t = 0, w = 0; t < count; t += 64, ++w) {
    const int32_t end = count - t < 64 ? count - t : 64;
    for (int32_t c = 0; c < classes; ++c) {
      uint64_t mask = 0;
      // A byte that equals no c below `classes` sets no bit in any mask, which is how pairs
      // without a class drop out.
      for (int32_t u = 0; u < end; ++u) mask |= uint64_t{bytes[t + u] == c} << u;
      masks[c * classStride + w] = mask;
    }
  }
}

int32_t PartnersPlain(const uint64_t* masks, int32_t count, int32_t first, int32_t* at) {
  int32_t found = 0;
  for (int32_t t = 0; t < count; ++t) {
    // Written whether or not the bit is set, and kept only if `found` then moves on; this spares a
    // branch per pair. As found <= t, the write stays within `count` entries.
    at[found] = first + t;
    found += static_cast<int32_t>(masks[t / 64] >> (t % 64) & 1);
  }
  return found;
}

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

DALK_TARGET_AVX512 void MasksAvx512(const uint8_t* bytes, int32_t count, int32_t classes,
                                    uint64_t* masks, int64_t classStride) {
  for (int32_t t = 0, w = 0; t < count; t += 64, ++w) {
    // The masked load leaves the bytes from count on unread and zero in the register. The
    // comparison needs the same mask, or those zeros would count as pairs of class 0.
    const __mmask64 present = PresentBits(t, count);
    const __m512i kinds = _mm512_maskz_loadu_epi8(present, bytes + t);
    for (int32_t c = 0; c < classes; ++c) {
      masks[c * classStride + w] =
          _mm512_mask_cmpeq_epi8_mask(present, kinds, _mm512_set1_epi8(static_cast<char>(c)));
    }
  }
}

// Sixteen bits at a time: the partners of the set ones moved together and
// stored whole (`at` has room for 16 more).
DALK_TARGET_AVX512 int32_t PartnersAvx512(const uint64_t* masks, int32_t count, int32_t first,
                                          int32_t* at) {
  const __m512i step = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  int32_t found = 0;
  for (int32_t t = 0; t < count; t += 64) {
    const uint64_t mask = masks[t / 64] & PresentBits(t, count);
    if (mask == 0) continue;
    for (int32_t q = 0; q < 4; ++q) {
      const __mmask16 part = static_cast<__mmask16>(mask >> (16 * q));
      const __m512i p = _mm512_add_epi32(_mm512_set1_epi32(first + t + 16 * q), step);
      // Sixteen values are stored though only the first popcount(part) are meant; the next store
      // begins right after those and overwrites the rest. With first = 7, part 0b101 of the first
      // word stores 7, 9 and fourteen zeros, and `found` grows by 2. The last store may reach past
      // the partners found, hence the extra room in `at`.
      _mm512_storeu_si512(at + found, _mm512_maskz_compress_epi32(part, p));
      found += __builtin_popcount(part);
    }
  }
  return found;
}

DALK_TARGET_AVX2 void MasksAvx2(const uint8_t* bytes, int32_t count, int32_t classes,
                                uint64_t* masks, int64_t classStride) {
  int32_t t = 0, w = 0;
  for (; t + 64 <= count; t += 64, ++w) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + t));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + t + 32));
    for (int32_t c = 0; c < classes; ++c) {
      const __m256i wanted = _mm256_set1_epi8(static_cast<char>(c));
      const uint32_t lowBits =
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
      const uint32_t highBits =
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
      // Both halves are unsigned by now: a movemask with its top bit set is a negative int, and
      // widening that would fill the upper 32 bits.
      masks[c * classStride + w] = uint64_t{highBits} << 32 | lowBits;
    }
  }
  // The rest, fewer than 64 pairs, makes the last word of each class. With count = 130 the loop
  // fills words 0 and 1, and pairs 128 and 129 go to word 2.
  if (t < count) MasksPlain(bytes + t, count - t, classes, masks + w, classStride);
}
#pragma GCC diagnostic pop
#endif

}  // namespace

void MasksOfBytes(const uint8_t* bytes, int32_t count, int32_t classes, uint64_t* masks,
                  int64_t classStride) {
#if defined(__x86_64__)
  switch (ChosenVectorUnit()) {
    case VectorUnit::kAvx512:
      return MasksAvx512(bytes, count, classes, masks, classStride);
    case VectorUnit::kAvx2:
      return MasksAvx2(bytes, count, classes, masks, classStride);
    case VectorUnit::kPlain:
      break;
  }
#endif
  MasksPlain(bytes, count, classes, masks, classStride);
}

int32_t PartnersOfMasks(const uint64_t* masks, int32_t count, int32_t first, int32_t* at) {
#if defined(__x86_64__)
  // The AVX2 unit takes the plain loop here, having no vector version of this step.
  if (ChosenVectorUnit() == VectorUnit::kAvx512) return PartnersAvx512(masks, count, first, at);
#endif
  return PartnersPlain(masks, count, first, at);
}
