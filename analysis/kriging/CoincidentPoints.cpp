/*
 * Sorts point indices by exact coordinates to find the first point of each place, then walks the
 * points in their original order, summing and counting values per place before dividing. Only
 * indices are sorted, so the output keeps the order of first appearance.
 */
#include "analysis/kriging/CoincidentPoints.h"

#include <algorithm>
#include <numeric>
#include <vector>

MergedPoints MergeCoincidentPoints(const PropertyPoints& points) {
  const size_t n = points.value.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  auto place = [&points](size_t i) { return std::make_pair(points.x[i], points.y[i]); };
  // Ties keep point order, so the first point of a place leads its run.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return place(a) < place(b); });
  // Per point the first point at its place.
  std::vector<size_t> first(n);
  for (size_t k = 0; k < n; ++k) {
    // The leader is handed along its run: places A, B, A with A < B sort to 0, 2, 1 and give first
    // = 0, 1, 0.
    first[order[k]] =
        k > 0 && place(order[k]) == place(order[k - 1]) ? first[order[k - 1]] : order[k];
  }
  MergedPoints merged;
  std::vector<size_t> slot(n, n);
  std::vector<double> sums;
  std::vector<int64_t> counts;
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == i) {
      slot[i] = merged.data.x.size();
      merged.data.x.push_back(points.x[i]);
      merged.data.y.push_back(points.y[i]);
      sums.push_back(points.value[i]);
      counts.push_back(1);
    } else {
      // Here first[i] < i, so this loop has already set the leader's slot.
      const size_t s = slot[first[i]];
      sums[s] += points.value[i];
      ++counts[s];
      ++merged.merged;
    }
  }
  merged.data.z.resize(sums.size());
  for (size_t s = 0; s < sums.size(); ++s)
    merged.data.z[s] = counts[s] == 1 ? sums[s] : sums[s] / static_cast<double>(counts[s]);
  return merged;
}
