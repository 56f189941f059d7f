#include "analysis/kernel/MergeByPoint.h"

#include <algorithm>

#include "analysis/kernel/PointGrid.h"

namespace {

// Merges two ascending runs of keys into out. The keys are loaded from the
// runs themselves, not looked up, and taken without a branch per key (which
// run comes next is not foreseeable): each step waits only for the previous
// comparison.
void MergeTwo(const uint64_t* a, const uint64_t* aEnd, const uint64_t* b, const uint64_t* bEnd,
              uint64_t* out) {
  while (a < aEnd && b < bEnd) {
    const uint64_t keyA = *a;
    const uint64_t keyB = *b;
    const bool takeB = keyB < keyA;
    *out++ = takeB ? keyB : keyA;
    b += takeB;
    a += !takeB;
  }
  out = std::copy(a, aEnd, out);
  std::copy(b, bEnd, out);
}

}  // namespace

const PairEntry* MergeByPoint::Merge(const PairEntry* entries, const int32_t* ends, int runs,
                                     const int32_t* pointAt) {
  // The runs with entries, by their ends.
  int32_t bounds[PointGrid::kNeighbourCells + 1];
  bounds[0] = 0;
  int kept = 0;
  for (int r = 0; r < runs; ++r) {
    if (ends[r] > bounds[kept]) bounds[++kept] = ends[r];
  }
  if (kept <= 1) return entries;
  const int32_t count = bounds[kept];
  if (keys_.size() < static_cast<size_t>(count)) {
    keys_.resize(static_cast<size_t>(count));
    spare_.resize(static_cast<size_t>(count));
    merged_.resize(static_cast<size_t>(count));
  }
  uint64_t* from = keys_.data();
  uint64_t* to = spare_.data();
  for (int32_t e = 0; e < count; ++e) {
    from[e] = static_cast<uint64_t>(pointAt[entries[e].p]) << 32 | static_cast<uint32_t>(e);
  }
  // Neighbouring runs merged pairwise until one is left.
  while (kept > 1) {
    int merged = 0;
    for (int r = 0; r < kept; r += 2) {
      const int32_t begin = bounds[r];
      const int32_t middle = bounds[std::min(r + 1, kept)];
      const int32_t end = bounds[std::min(r + 2, kept)];
      MergeTwo(from + begin, from + middle, from + middle, from + end, to + begin);
      bounds[++merged] = end;
    }
    kept = merged;
    std::swap(from, to);
  }
  for (int32_t e = 0; e < count; ++e) merged_[static_cast<size_t>(e)] = entries[from[e] & 0xFFFFFFFFu];
  return merged_.data();
}
