/*
 * Computes semivariograms with a direct loop over all point pairs, then either prints them as a
 * tab-separated table or fits models to them. SumReference gathers raw sums and counts;
 * WriteReference and ReferenceFits both start from these and do the averaging and halving
 * themselves. Properties are numbered by p, their rank among the chosen columns, so each loop over
 * columns has to skip the unchosen ones in the same way to keep p in step with the arrays.
 */
#include "analysis/testing/ReferenceSemivariogram.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/directions/Directions.h"
#include "analysis/kernel/DirectionEntries.h"
#include "analysis/result/LagDecimals.h"

namespace {

// The direction's sines and cosines as a run forms them, for the plain rule
// of PairDirection (InDirection) that the kernel's vector loops are held to.
PairDirection PairDirectionOf(const ReferenceDirection& direction) {
  RunDirections run;
  run.azimuths = {direction.azimuth};
  run.tolerance = direction.tolerance;
  // Without a band, the default of RunDirections stays in force.
  if (direction.banded) run.band = direction.band;
  return PairDirectionsOf(run).front();
}

// What the plain loop adds up: per class its pairs, per property and class
// the sum of the squared differences and the pairs with two numbers.
struct ReferenceSums {
  int n = 0;  // the kept points
  int P = 0;
  int K = 0;
  std::vector<int> pairCount;
  std::vector<double> sum;       // property-major: p * K + k
  std::vector<int> valuePairs;   // laid out as `sum`
  std::vector<double> variance;  // per property
  std::vector<bool> ownPairs;    // per property: a value is missing
};

// Leaves `sum` as raw totals, neither averaged nor halved. A null `direction` takes pairs of every
// direction.
ReferenceSums SumReference(const CDataFile& data, const LagParameters& lags,
                           const ReferenceDirection* direction) {
  ReferenceSums r;
  const double fInterval = lags.interval;
  const double fBandWidth = lags.bandWidth;
  const double fMaxDistance = lags.maxDistance;
  // The default object is only a placeholder: the pair loop checks `direction` for null before
  // using it.
  const PairDirection pairDirection =
      direction != nullptr ? PairDirectionOf(*direction) : PairDirection();

  const int rows = data.GetRows();
  std::vector<double> x(rows), y(rows);
  data.GetCoords(x.data(), y.data());
  // A point takes part only when both its coordinate cells hold numbers.
  std::vector<bool> kept(rows);
  int n = 0;
  for (int i = 0; i < rows; ++i) {
    kept[i] = !data.IsMissing(i, data.GetXCol()) && !data.IsMissing(i, data.GetYCol());
    if (kept[i]) ++n;
  }

  int& P = r.P;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen) ++P;
  }
  // A kept distance is below the maximum, so its class is at most ceil(maximum / interval), the
  // last index. With 95 and 10 that is 10, hence 11 classes.
  const int K = r.K = static_cast<int>(std::ceil(fMaxDistance / fInterval) + 1);
  std::vector<int>& pairCount = r.pairCount;
  pairCount.assign(K, 0);
  std::vector<double>& sum = r.sum;
  // The cast makes the product size_t, so many properties times many classes cannot overflow an
  // int.
  sum.assign(static_cast<size_t>(P) * K, 0.0);
  // Per property and class: the pairs whose two values are numbers.
  std::vector<int>& valuePairs = r.valuePairs;
  valuePairs.assign(static_cast<size_t>(P) * K, 0);
  // Sample variance of the numbers of each property over the kept points.
  std::vector<double>& variance = r.variance;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) != CDataFile::kChosen) continue;
    int m = 0;
    double s = 0.0;
    for (int i = 0; i < rows; ++i) {
      if (kept[i] && !data.IsMissing(i, col)) {
        s += data.GetValue(i, col);
        ++m;
      }
    }
    double squares = 0.0;
    for (int i = 0; i < rows; ++i) {
      if (kept[i] && !data.IsMissing(i, col)) {
        const double deviation = data.GetValue(i, col) - s / m;
        squares += deviation * deviation;
      }
    }
    // Fewer than two numbers give 0, which WriteReference treats as having no relative values.
    variance.push_back(m <= 1 ? 0.0 : squares / (m - 1));
  }
  // The properties with a value missing among the kept points get a column of
  // their own pair counts, after the relative ones.
  std::vector<bool>& ownPairs = r.ownPairs;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) != CDataFile::kChosen) continue;
    bool missing = false;
    // Only kept points matter: a gap in a row dropped for its coordinates does not earn the
    // property its own count column.
    for (int i = 0; i < rows; ++i) missing = missing || (kept[i] && data.IsMissing(i, col));
    ownPairs.push_back(missing);
  }

  for (int i = 0; i < rows; ++i) {
    if (!kept[i]) continue;
    for (int j = i + 1; j < rows; ++j) {
      if (!kept[j]) continue;
      const double d = std::sqrt((y[i] - y[j]) * (y[i] - y[j]) + (x[i] - x[j]) * (x[i] - x[j]));
      if (!(d < fMaxDistance)) continue;
      if (direction != nullptr && !InDirection(x[j] - x[i], y[j] - y[i], d, pairDirection)) {
        continue;
      }
      const double c = std::ceil(d / fInterval);
      const double h = fBandWidth / 2;
      int cls;
      // Distances outside every band are dropped. With an interval of 10 and a band width of 4 (h
      // = 2), d = 11 goes to class 1, d = 19 to class 2, and d = 15 to none. Where wide bands
      // overlap, the lower class wins and the pair still counts once.
      if (d - (c - 1) * fInterval <= h) {
        cls = static_cast<int>(c) - 1;
      } else if (c * fInterval - d < h) {
        cls = static_cast<int>(c);
      } else {
        continue;
      }
      // Happens for coincident points (c = 0) when the band is at least twice the interval;
      // without this skip the next line would write before the array. With a narrower band such
      // pairs land in class 0.
      if (cls == -1) continue;
      // Counts the pair even if values are missing; valuePairs below counts it per property, only
      // when both values are there.
      pairCount[cls] += 1;
      int p = 0;
      for (int col = 0; col < data.GetCols(); ++col) {
        if (data.GetSelect(col) != CDataFile::kChosen) continue;
        if (!data.IsMissing(i, col) && !data.IsMissing(j, col)) {
          const double e = data.GetValue(i, col) - data.GetValue(j, col);
          sum[static_cast<size_t>(p) * K + cls] += e * e;
          valuePairs[static_cast<size_t>(p) * K + cls] += 1;
        }
        // Must advance for a missing value as well, or the later properties would be added to the
        // wrong block of `sum`.
        ++p;
      }
    }
  }
  r.n = n;
  return r;
}

// A name is written with '?' for each NUL byte, and an empty one as "?".
std::vector<std::string> HeaderNames(const CDataFile& data) {
  std::vector<std::string> names(data.GetCols());
  for (int col = 0; col < data.GetCols(); ++col) {
    const CString name = data.GetName(col);
    // The names are printed with %s, which would stop at a NUL byte.
    for (char ch : name.str()) names[col] += ch == '\0' ? '?' : ch;
    if (names[col].empty()) names[col] += '?';
  }
  return names;
}

void WriteReference(const CDataFile& data, const LagParameters& lags,
                    const ReferenceDirection* direction, std::FILE* out) {
  ReferenceSums r = SumReference(data, lags, direction);
  const double fInterval = lags.interval;
  const int P = r.P, K = r.K, n = r.n;
  std::vector<double>& sum = r.sum;
  const std::vector<int>& pairCount = r.pairCount;
  const std::vector<int>& valuePairs = r.valuePairs;
  const std::vector<double>& variance = r.variance;
  const std::vector<bool>& ownPairs = r.ownPairs;
  const std::vector<std::string> names = HeaderNames(data);
  std::fprintf(out, "%s\t", "Dis");
  std::fprintf(out, "%s\t", "Density");
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen) std::fprintf(out, "%s\t", names[col].c_str());
  }
  std::fprintf(out, "%s\t", "REL_Dis");
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen)
      std::fprintf(out, "REL_%s\t", names[col].c_str());
  }
  for (int col = 0, p = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) != CDataFile::kChosen) continue;
    // p has to advance for each chosen property, whether or not it gets a column.
    if (ownPairs[p++]) std::fprintf(out, "N_%s\t", names[col].c_str());
  }
  std::fprintf(out, "\n");

  // Ordered pairs, twice the number the loop visits: 4 points give 12, so a class of 3 pairs has
  // density 0.25 and the densities add up to at most 0.5. Computed in double to avoid int
  // overflow; it is 0 for fewer than two points, which the division below guards against.
  const double N = static_cast<double>(n) * (n - 1);
  for (int k = 0; k < K; ++k) {
    const double lag = k * fInterval;
    const int count = pairCount[k];
    std::fprintf(out, "%6.*f\t", LagDecimals(fInterval), lag);
    std::fprintf(out, "%d\t", count);
    for (int p = 0; p < P; ++p) {
      // A reference on purpose: the semivariance replaces the raw total, and the relative columns
      // below read it from there, so this loop must come first. A total of 24 over 4 pairs becomes
      // 3.
      double& s = sum[static_cast<size_t>(p) * K + k];
      const int pairs = valuePairs[static_cast<size_t>(p) * K + k];
      s = pairs != 0 ? (s / pairs) / 2 : 0;
      std::fprintf(out, "%6.8f\t", s);
    }
    std::fprintf(out, "%6.8f\t", N != 0 ? count / N : 0.0);
    for (int p = 0; p < P; ++p) {
      const double s = sum[static_cast<size_t>(p) * K + k];
      const int pairs = valuePairs[static_cast<size_t>(p) * K + k];
      // A property whose values are all equal has variance 0 and gets 0 here instead of a division
      // by zero.
      std::fprintf(out, "%6.8f\t", pairs != 0 && variance[p] != 0.0 ? s / variance[p] : 0.0);
    }
    for (int p = 0; p < P; ++p) {
      if (ownPairs[p]) std::fprintf(out, "%d\t", valuePairs[static_cast<size_t>(p) * K + k]);
    }
    std::fprintf(out, "\n");
  }
}

}  // namespace

void WriteReferenceSemivariogram(const CDataFile& data, const LagParameters& lags, std::FILE* out) {
  WriteReference(data, lags, nullptr, out);
}

void WriteReferenceSemivariogram(const CDataFile& data, const LagParameters& lags,
                                 const ReferenceDirection& direction, std::FILE* out) {
  WriteReference(data, lags, &direction, out);
}

// Returns one fit per chosen property, in column order, with its sample variance and the name as
// the table's header spells it.
std::vector<PropertyFit> ReferenceFits(const CDataFile& data, const LagParameters& lags,
                                       ModelChoice choice, const ReferenceDirection* direction) {
  const ReferenceSums r = SumReference(data, lags, direction);
  const std::vector<std::string> names = HeaderNames(data);
  std::vector<PropertyFit> fits;
  for (int col = 0, p = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) != CDataFile::kChosen) continue;
    std::vector<VariogramClass> classes;
    for (int k = 0; k < r.K; ++k) {
      const size_t at = static_cast<size_t>(p) * r.K + k;
      const int pairs = r.valuePairs[at];
      // Empty classes are passed on with 0 pairs, so the position in `classes` stays the class
      // number. The halving is repeated here because `r.sum` still holds raw totals.
      classes.push_back({k * static_cast<double>(lags.interval), static_cast<double>(pairs),
                         pairs != 0 ? (r.sum[at] / pairs) / 2 : 0});
    }
    fits.push_back({CString(names[col]), FitModelChoice(classes, choice), r.variance[p]});
    ++p;
  }
  return fits;
}
