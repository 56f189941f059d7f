#include "analysis/kernel/OwnedPairs.h"

#include <algorithm>

#include "analysis/kernel/VectorClones.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Pairs are picked this many at a time, so that they stay in the first-
// level cache between picking and adding; the picking loops store 16 at
// a time, so `at` has room for 16 more.
constexpr int32_t kChunk = 1024;
constexpr int32_t kChunkRoom = kChunk + 16;

// The partner of the pair at t: first + t, or entries[t].p.
struct RowPartners {
  int32_t first;
  int32_t operator()(int32_t t) const { return first + t; }
};
struct ListedPartners {
  const PairEntry* entries;
  int32_t operator()(int32_t t) const { return entries[t].p; }
};

// The partners of the `count` pairs whose class byte is `c`, in order, into
// `at`; returns how many.
template <typename Partners>
int32_t MatchesOneByOne(const uint8_t* bytes, int32_t count, uint8_t c, Partners partners,
                        int32_t* at) {
  int32_t found = 0;
  for (int32_t t = 0; t < count; ++t) {
    at[found] = partners(t);
    found += bytes[t] == c;
  }
  return found;
}

#if defined(__x86_64__)
// GCC's own AVX-512 headers start some results from an undefined vector,
// which its -Wmaybe-uninitialized takes for a fault of the caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Sixteen at a time: the bytes compared, the matching partners moved
// together and stored whole (`at` has room for 16 more).
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline __mmask16 MatchMask(
    const uint8_t* bytes, int32_t left, __m128i wanted) {
  const __mmask16 lanes = left >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << left) - 1);
  return _mm_mask_cmpeq_epi8_mask(lanes, _mm_maskz_loadu_epi8(lanes, bytes), wanted);
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) int32_t MatchesAvx512(
    const uint8_t* bytes, int32_t count, uint8_t c, RowPartners partners, int32_t* at) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
  const __m512i step = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  int32_t found = 0;
  for (int32_t t = 0; t < count; t += 16) {
    const __mmask16 mine = MatchMask(bytes + t, count - t, wanted);
    const __m512i p = _mm512_add_epi32(_mm512_set1_epi32(partners.first + t), step);
    _mm512_storeu_si512(at + found, _mm512_maskz_compress_epi32(mine, p));
    found += __builtin_popcount(mine);
  }
  return found;
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) int32_t MatchesAvx512(
    const uint8_t* bytes, int32_t count, uint8_t c, ListedPartners partners, int32_t* at) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  int32_t found = 0;
  for (int32_t t = 0; t < count; t += 16) {
    const int32_t left = count - t;
    const __mmask16 mine = MatchMask(bytes + t, left, wanted);
    if (mine == 0) continue;
    const int32_t* words = reinterpret_cast<const int32_t*>(partners.entries + t);
    const __mmask16 firstHalf =
        left >= 8 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (2 * left)) - 1);
    const __mmask16 secondHalf =
        left >= 16 ? __mmask16{0xFFFF}
        : left <= 8 ? __mmask16{0}
                    : static_cast<__mmask16>((1u << (2 * (left - 8))) - 1);
    const __m512i a = _mm512_maskz_loadu_epi32(firstHalf, words);
    const __m512i b = _mm512_maskz_loadu_epi32(secondHalf, words + 16);
    const __m512i p = _mm512_permutex2var_epi32(a, even, b);
    _mm512_storeu_si512(at + found, _mm512_maskz_compress_epi32(mine, p));
    found += __builtin_popcount(mine);
  }
  return found;
}
#pragma GCC diagnostic pop

// Thirty-two at a time with AVX2.
template <typename Partners>
__attribute__((target("avx2"))) int32_t MatchesAvx2(const uint8_t* bytes, int32_t count,
                                                    uint8_t c, Partners partners, int32_t* at) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(c));
  int32_t found = 0;
  int32_t t = 0;
  for (; t + 32 <= count; t += 32) {
    unsigned mine = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + t)), wanted)));
    while (mine != 0) {
      at[found++] = partners(t + __builtin_ctz(mine));
      mine &= mine - 1;
    }
  }
  for (; t < count; ++t) {
    at[found] = partners(t);
    found += bytes[t] == c;
  }
  return found;
}
#endif

template <typename Partners>
int32_t Matches(const uint8_t* bytes, int32_t count, uint8_t c, Partners partners, int32_t* at) {
#if defined(__x86_64__)
  switch (KernelVectorUnit()) {
    case VectorUnit::kAvx512:
      return MatchesAvx512(bytes, count, c, partners, at);
    case VectorUnit::kAvx2:
      return MatchesAvx2(bytes, count, c, partners, at);
    default:
      break;
  }
#endif
  return MatchesOneByOne(bytes, count, c, partners, at);
}

}  // namespace

void ClassBytesOf(const int32_t* classes, int32_t count, uint8_t* bytes) {
  for (int32_t t = 0; t < count; ++t) bytes[t] = static_cast<uint8_t>(classes[t]);
}

OwnedPairs::OwnedPairs(const ClassOwners& owners, int owner, const PointValues& partners,
                       const ClassSums& sums)
    : owners_(owners), owner_(owner), partners_(partners), sums_(sums) {
  inRegister_ =
      sums.counts == nullptr && sums.patterns == nullptr && partners.lanes == kLanesPerGroup;
}

void OwnedPairs::AddClass(const double* row, const uint8_t* rowPresent, const int32_t* at,
                          int32_t count, int32_t number) const {
  if (count == 0) return;
  if (inRegister_) {
    AccumulateOneClass(row, partners_, at, count, sums_.sums + int64_t{number} * partners_.lanes);
    return;
  }
  PairEntry picked[kChunk];
  for (int32_t t = 0; t < count; ++t) picked[t] = {at[t], number};
  AccumulateEntries(row, rowPresent, partners_, picked, count, sums_);
}

void OwnedPairs::AddPicked(const double* row, const uint8_t* rowPresent, const PairEntry* picked,
                           int32_t count) const {
  if (count > 0) AccumulateEntries(row, rowPresent, partners_, picked, count, sums_);
}

void OwnedPairs::AddEntries(const double* row, const uint8_t* rowPresent,
                            const PairEntry* entries, const uint8_t* bytes, int32_t count) const {
  if (owners_.count() == 1) {
    AccumulateEntries(row, rowPresent, partners_, entries, count, sums_);
    return;
  }
  for (int32_t from = 0; from < count; from += kChunk) {
    const int32_t chunk = std::min(kChunk, count - from);
    if (bytes != nullptr) {
      int32_t at[kChunkRoom];
      const std::vector<int32_t>& classes = owners_.ClassesOf(owner_);
      for (size_t number = 0; number < classes.size(); ++number) {
        const int32_t found = Matches(bytes + from, chunk, static_cast<uint8_t>(classes[number]),
                                      ListedPartners{entries + from}, at);
        AddClass(row, rowPresent, at, found, static_cast<int32_t>(number));
      }
      continue;
    }
    PairEntry picked[kChunk];
    int32_t kept = 0;
    for (int32_t t = 0; t < chunk; ++t) {
      const PairEntry& entry = entries[from + t];
      picked[kept] = {entry.p, owners_.NumberOf(entry.k)};
      kept += owners_.OwnerOf(entry.k) == owner_;
    }
    AddPicked(row, rowPresent, picked, kept);
  }
}

void OwnedPairs::AddClasses(const double* row, const uint8_t* rowPresent, int32_t first,
                            const int32_t* classes, const uint8_t* bytes, int32_t count) const {
  const int32_t none = owners_.classes();
  for (int32_t from = 0; from < count; from += kChunk) {
    const int32_t chunk = std::min(kChunk, count - from);
    if (bytes != nullptr) {
      int32_t at[kChunkRoom];
      const std::vector<int32_t>& mine = owners_.ClassesOf(owner_);
      for (size_t number = 0; number < mine.size(); ++number) {
        const int32_t found = Matches(bytes + from, chunk, static_cast<uint8_t>(mine[number]),
                                      RowPartners{first + from}, at);
        AddClass(row, rowPresent, at, found, static_cast<int32_t>(number));
      }
      continue;
    }
    PairEntry picked[kChunk];
    int32_t kept = 0;
    const int32_t* k = classes + from;
    for (int32_t t = 0; t < chunk; ++t) {
      const bool classed = k[t] < none;
      const int32_t c = classed ? k[t] : 0;
      picked[kept] = {first + from + t, owners_.NumberOf(c)};
      kept += classed && owners_.OwnerOf(c) == owner_;
    }
    AddPicked(row, rowPresent, picked, kept);
  }
}

void AddOwnedCounts(const ClassOwners& owners, int owner, const int64_t* counted, int32_t classes,
                    int32_t stride, int32_t copies, int64_t* counts) {
  for (int32_t k = 0; k < classes; ++k) {
    if (owners.OwnerOf(k) != owner) continue;
    int64_t pairs = 0;
    for (int32_t c = 0; c < copies; ++c) pairs += counted[static_cast<int64_t>(c) * stride + k];
    counts[owners.NumberOf(k)] += pairs;
  }
}
