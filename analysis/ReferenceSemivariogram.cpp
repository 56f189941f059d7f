/*
 * Computes and prints a semivariogram by comparing every pair of rows directly. Each pair is
 * assigned to at most one lag class, where its squared differences are added per chosen column;
 * the sums are then turned into semivariances while printing. Chosen columns are numbered in
 * column order, and sums, variances and header must all follow that order.
 */
#include "analysis/ReferenceSemivariogram.h"

#include <cmath>
#include <vector>

void WriteReferenceSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                 float maxDistance, std::FILE* out) {
  const double fInterval = interval;
  const double fBandWidth = bandWidth;
  const double fMaxDistance = maxDistance;

  const int n = data.GetRows();
  std::vector<double> x(n), y(n);
  data.GetCoords(x.data(), y.data());

  int P = 0;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == 1) ++P;
  }
  // Classes run from lag 0 to the first lag at or beyond the maximum: 1234 / 124 rounds up to 10,
  // so 11 classes.
  const int K = static_cast<int>(std::ceil(fMaxDistance / fInterval) + 1);
  std::vector<int> pairCount(K, 0);
  std::vector<double> sum(static_cast<size_t>(P) * K, 0.0);
  std::vector<double> variance;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == 1) variance.push_back(data.Variance(col));
  }

  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const double d = std::sqrt((y[i] - y[j]) * (y[i] - y[j]) + (x[i] - x[j]) * (x[i] - x[j]));
      // The negated test also skips a distance that is NaN.
      if (!(d < fMaxDistance)) continue;
      // The lags c - 1 and c enclose d. With interval 100 and band width 50, 120 goes to class 1,
      // 180 to class 2 and 150 to none. If both bands hold d, the lower class wins.
      const double c = std::ceil(d / fInterval);
      const double h = fBandWidth / 2;
      int cls;
      if (d - (c - 1) * fInterval <= h) {
        cls = static_cast<int>(c) - 1;
      } else if (c * fInterval - d < h) {
        cls = static_cast<int>(c);
      } else {
        continue;
      }
      // At distance 0, c is 0, and a band at least twice the interval makes the first test yield
      // -1, which is no valid index.
      if (cls == -1) continue;
      pairCount[cls] += 1;
      int p = 0;
      for (int col = 0; col < data.GetCols(); ++col) {
        if (data.GetSelect(col) != 1) continue;
        const double e = data.GetValue(i, col) - data.GetValue(j, col);
        sum[static_cast<size_t>(p) * K + cls] += e * e;
        ++p;
      }
    }
  }

  std::fprintf(out, "%s\t", "Dis");
  std::fprintf(out, "%s\t", "Density");
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == 1) std::fprintf(out, "%s\t", data.GetName(col).GetString());
  }
  std::fprintf(out, "%s\t", "REL_Dis");
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == 1) std::fprintf(out, "REL_%s\t", data.GetName(col).GetString());
  }
  std::fprintf(out, "\n");

  // Twice the number of pairs, formed in double because n * (n - 1) passes the int range from
  // about 46000 rows.
  const double N = static_cast<double>(n) * (n - 1);
  for (int k = 0; k < K; ++k) {
    const double lag = k * fInterval;
    const int count = pairCount[k];
    std::fprintf(out, "%6.0f\t", lag);
    std::fprintf(out, "%d\t", count);
    for (int p = 0; p < P; ++p) {
      double& s = sum[static_cast<size_t>(p) * K + k];
      // Stored back through the reference, since the relative columns below divide this
      // semivariance by the variance.
      s = count != 0 ? (s / count) / 2 : 0;
      std::fprintf(out, "%6.8f\t", s);
    }
    std::fprintf(out, "%6.8f\t", N != 0 ? count / N : 0.0);
    for (int p = 0; p < P; ++p) {
      const double s = sum[static_cast<size_t>(p) * K + k];
      std::fprintf(out, "%6.8f\t", count != 0 && variance[p] != 0.0 ? s / variance[p] : 0.0);
    }
    std::fprintf(out, "\n");
  }
}
