#include "analysis/kernel/ClassLists.h"

#include "analysis/kernel/OwnedPairs.h"
#include "analysis/kernel/VectorUnits.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Rows of this many entries and more are listed sixteen at a time, each
// class followed by room for a whole vector, where the classes are few
// enough to be compared one by one; other rows entry by entry.
constexpr int32_t kVectorRow = 256;
constexpr int32_t kVectorClasses = 32;
constexpr int32_t kClassRoom = 16;

bool ByVectors(int32_t count, int32_t classes) {
  return count >= kVectorRow && classes <= kVectorClasses &&
         ChosenVectorUnit() == VectorUnit::kAvx512;
}

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller (clang
// has no such warning).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Per class the partners of sixteen entries moved together in a register
// and stored whole at next[class] (a compressing store to memory is slow on
// some processors); a scalar loop through next[] waits on its own stores.
DALK_TARGET_AVX512 void ListAvx512(const PairEntry* entries, int32_t count, int32_t classes,
                                   int32_t* lists, int32_t* next) {
  static_assert(sizeof(PairEntry) == 8, "an entry is two 32-bit words: p, then k");
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
  for (int32_t t = 0; t < count; t += 16) {
    const int32_t left = count - t;
    const __mmask16 firstHalf =
        left >= 8 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (2 * left)) - 1);
    const __mmask16 secondHalf = left >= 16  ? __mmask16{0xFFFF}
                                 : left <= 8 ? __mmask16{0}
                                             : static_cast<__mmask16>((1u << (2 * (left - 8))) - 1);
    const __mmask16 lanes =
        left >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << left) - 1);
    const int32_t* words = reinterpret_cast<const int32_t*>(entries + t);
    const __m512i a = _mm512_maskz_loadu_epi32(firstHalf, words);
    const __m512i b = _mm512_maskz_loadu_epi32(secondHalf, words + 16);
    const __m512i p = _mm512_permutex2var_epi32(a, even, b);
    const __m512i k = _mm512_permutex2var_epi32(a, odd, b);
    for (int32_t c = 0; c < classes; ++c) {
      const __mmask16 mine = _mm512_mask_cmpeq_epi32_mask(lanes, k, _mm512_set1_epi32(c));
      _mm512_storeu_si512(lists + next[c], _mm512_maskz_compress_epi32(mine, p));
      next[c] += __builtin_popcount(mine);
    }
  }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

int64_t ListRoom(int32_t count, int32_t classes) {
  return count >= kVectorRow && classes <= kVectorClasses ? int64_t{classes} * kClassRoom : 0;
}

void ListByClass(const PairEntry* entries, int32_t count, int32_t classes, int32_t* lists,
                 int32_t* starts, int32_t* ends) {
  int32_t next[kMaxMaskedClasses] = {};
  for (int32_t t = 0; t < count; ++t) ++next[entries[t].k];
  const bool vectors = ByVectors(count, classes);
  const int32_t room = vectors ? kClassRoom : 0;
  int32_t start = 0;
  for (int32_t k = 0; k < classes; ++k) {
    starts[k] = start;
    start += next[k] + room;
    next[k] = starts[k];
  }
#if defined(__x86_64__)
  if (vectors) {
    ListAvx512(entries, count, classes, lists, next);
  } else
#endif
  {
    for (int32_t t = 0; t < count; ++t) lists[next[entries[t].k]++] = entries[t].p;
  }
  for (int32_t k = 0; k < classes; ++k) ends[k] = next[k];
}
