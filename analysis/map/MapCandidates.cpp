#include "analysis/map/MapCandidates.h"

// On x86-64 the loop is compiled for several vector units and the widest
// one present is chosen at load time (AVX2 gathers the partners'
// coordinates). ThreadSanitizer builds go without: the clones' load-time
// resolvers run before its runtime is ready.
#if defined(__x86_64__) && !defined(DALK_NO_VECTOR_CLONES)
#define DALK_MAP_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define DALK_MAP_CLONES
#endif

DALK_MAP_CLONES
void CellsOfCandidates(const MapLayout& layout, double xi, double yi, const int32_t* partners,
                       int64_t count, const double* x, const double* y, int32_t* cells) {
  const double left = layout.left();
  const double right = layout.right();
  const double top = layout.top();
  const double bottom = layout.bottom();
  const double width = layout.width();
  const int32_t side = layout.cellsPerAxis();
  const double last = side - 1;
  for (int64_t k = 0; k < count; ++k) {
    const int32_t j = partners[k];
    const double dx = xi - x[j];
    const double dy = yi - y[j];
    const bool inside = (left <= dx) & (dx <= right) & (bottom <= dy) & (dy <= top);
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
