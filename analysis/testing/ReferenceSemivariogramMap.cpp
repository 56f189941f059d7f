/*
 * Sums the pairs into one flat array, then prints that array as a table with a header line and one
 * line per cell. The writer calls the summing function first and works out the corner again to
 * turn cell indexes back into centres. Both functions must therefore keep the same corner formulas
 * and the same index order, with the property varying fastest.
 */
#include "analysis/testing/ReferenceSemivariogramMap.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <vector>

ReferenceMapSums ReferenceSemivariogramMapSums(const RunPoints& points, double interval,
                                               double maxDistance) {
  const double W = interval;
  const double C = maxDistance;
  // With C = 40 and W = 10, K is 9 and the square runs from -45 to 45 on both axes, so the middle
  // cell is centred on zero separation.
  const int64_t K = static_cast<int64_t>(std::floor(2 * C / W) + 1);
  const double xul = -C - W / 2;
  const double yul = -C + (static_cast<double>(K) - 0.5) * W;
  const int64_t P = points.properties();
  std::vector<double> sums(K * K * P, 0.0);
  std::vector<int64_t> pairs(K * K * P, 0);

  const int64_t n = points.count();
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const double dx = points.x[i] - points.x[j];
      const double dy = points.y[i] - points.y[j];
      const double extent = static_cast<double>(K) * W;
      // The negated test also skips a NaN separation, which must not reach the integer casts
      // below.
      if (!(xul <= dx && dx <= xul + extent && yul - extent <= dy && dy <= yul)) continue;
      // The far edge counts as inside: dx = 45 in that example gives floor(90 / 10) = 9, which the
      // minimum brings back to column 8.
      const int64_t column =
          std::min<int64_t>(static_cast<int64_t>(std::floor((dx - xul) / W)), K - 1);
      const int64_t row =
          std::min<int64_t>(static_cast<int64_t>(std::floor((yul - dy) / W)), K - 1);
      for (int64_t p = 0; p < P; ++p) {
        const double zi = points.values[p][i];
        const double zj = points.values[p][j];
        // A missing value drops the pair for this property alone.
        if (std::isnan(zi) || std::isnan(zj)) continue;
        const int64_t at = (row * K + column) * P + p;
        sums[at] += (zi - zj) * (zi - zj);
        pairs[at] += 1;
      }
    }
  }

  return {K, pairs, sums};
}

void WriteReferenceSemivariogramMap(const RunPoints& points, double interval, double maxDistance,
                                    std::FILE* out) {
  const ReferenceMapSums map = ReferenceSemivariogramMapSums(points, interval, maxDistance);
  const double W = interval;
  const double C = maxDistance;
  const int64_t K = map.cellsPerAxis;
  const double xul = -C - W / 2;
  const double yul = -C + (static_cast<double>(K) - 0.5) * W;
  const int64_t P = points.properties();
  const std::vector<int64_t>& pairs = map.pairs;
  const std::vector<double>& sums = map.sums;
  std::fprintf(out, "DX\tDY");
  for (int64_t p = 0; p < P; ++p) {
    std::fprintf(out, "\tN_%s\t%s", points.names[p].GetString(), points.names[p].GetString());
  }
  std::fprintf(out, "\n");
  for (int64_t row = 0; row < K; ++row) {
    for (int64_t column = 0; column < K; ++column) {
      std::fprintf(out, "%.10g\t%.10g", xul + (static_cast<double>(column) + 0.5) * W,
                   yul - (static_cast<double>(row) + 0.5) * W);
      for (int64_t p = 0; p < P; ++p) {
        const int64_t at = (row * K + column) * P + p;
        // An empty cell prints NA, which avoids dividing by zero.
        if (pairs[at] == 0) {
          std::fprintf(out, "\t0\tNA");
        } else {
          std::fprintf(out, "\t%" PRId64 "\t%.10g", pairs[at], sums[at] / (2.0 * static_cast<double>(pairs[at])));
        }
      }
      std::fprintf(out, "\n");
    }
  }
}
