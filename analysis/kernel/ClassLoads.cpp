/*
 * Estimates how many pairs fall into each class by classifying only some rows and counting what
 * they give. A row i pairs point i with the points after it. With a grid, a scanner built here for
 * this call yields the classed pairs directly; without one, the row is classified whole, and pairs
 * lying in several directions arrive in a separate list. The counts are those of the sample, not
 * scaled up to all rows.
 */
#include "analysis/kernel/ClassLoads.h"

#include <memory>

#include "analysis/kernel/DirectionEntries.h"
#include "analysis/kernel/GridScanner.h"
#include "analysis/kernel/PairClasses.h"

std::vector<int64_t> SampleClassLoads(const PairPoints& points, const PointGrid* grid,
                                      const LagRule& rule, const DirectionRule& directions,
                                      int32_t samples) {
  const int32_t n = points.count;
  const int32_t classes = directions.count > 0 ? directions.count * rule.classes : rule.classes;
  std::vector<int64_t> loads(static_cast<size_t>(classes), 0);
  if (n < 2) return loads;
  std::vector<int32_t> found;
  std::vector<SharedPair> shared;
  GridScanner* scanner = nullptr;
  std::unique_ptr<GridScanner> ownScanner;
  if (grid != nullptr) {
    ownScanner = std::make_unique<GridScanner>(*grid, rule, directions);
    scanner = ownScanner.get();
  }
  // Row s lies in the middle of the s-th of `samples` equal parts of the n - 1 rows: with n = 129
  // and 64 samples, rows 1, 3, 5 up to 127. With fewer rows than samples, rows repeat and count
  // again.
  for (int32_t s = 0; s < samples; ++s) {
    // Rows in ascending order, as a scanner takes them.
    const int32_t i = static_cast<int32_t>((int64_t{2 * s + 1} * (n - 1)) / (2 * samples));
    if (scanner != nullptr) {
      const GridScanner::Row row = scanner->Scan(i);
      for (int32_t t = 0; t < row.count; ++t) loads[static_cast<size_t>(row.pairs[t].k)] += 1;
      continue;
    }
    const int32_t count = n - 1 - i;
    found.resize(static_cast<size_t>(count));
    if (directions.count == 0) {
      ClassifyPairs(points.x[i], points.y[i], points.x + i + 1, points.y + i + 1, count, rule, 0,
                    found.data());
      for (const int32_t k : found) {
        if (k < classes) loads[static_cast<size_t>(k)] += 1;
      }
      continue;
    }
    // ClassifyByDirection appends to the list, so the pairs of the previous row must go first.
    shared.clear();
    ClassifyByDirection(points.x[i], points.y[i], points.x + i + 1, points.y + i + 1, count, rule,
                        directions, 0, found.data(), shared);
    for (const int32_t k : found) {
      if (k < classes) loads[static_cast<size_t>(k)] += 1;
    }
    // These pairs were passed over above, their entry in `found` being D x K. Each counts once per
    // direction: mask 0b101 with K = 10 and k = 3 adds to classes 3 and 23.
    for (const SharedPair& pair : shared) {
      for (uint64_t mask = pair.mask; mask != 0; mask &= mask - 1) {
        loads[static_cast<size_t>(__builtin_ctzll(mask) * rule.classes + pair.k)] += 1;
      }
    }
  }
  return loads;
}
