#include "analysis/result/ResultFile.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "analysis/result/LagDecimals.h"

std::string ResultHeaderName(const CString& name) {
  std::string field = name.str();
  std::replace(field.begin(), field.end(), '\0', '?');
  return field.empty() ? "?" : field;
}

namespace {

// Half the mean squared difference over the pairs of class k whose two
// values of property p are numbers; 0 when there is none.
double Semivariance(const Semivariogram& result, int32_t k, int32_t p) {
  const int64_t pairs = result.ValuePairs(k, p);
  return pairs != 0 ? result.Sum(k, p) / static_cast<double>(pairs) / 2 : 0.0;
}

// The properties that get a pair count column of their own: those with a
// value missing among the points of the run, whose pairs Density overcounts.
std::vector<int32_t> OwnPairColumns(const Semivariogram& result) {
  std::vector<int32_t> properties;
  if (!result.countsValuePairs()) return properties;
  for (int32_t p = 0; p < result.properties(); ++p) {
    if (result.leftOut().values[static_cast<size_t>(p)] > 0) properties.push_back(p);
  }
  return properties;
}

}  // namespace

bool WriteResultFile(std::FILE* out, const Semivariogram& result) {
  const int32_t properties = result.properties();
  bool ok = std::fprintf(out, "%s\t%s\t", "Dis", "Density") >= 0;
  for (int32_t p = 0; p < properties && ok; ++p) {
    ok = std::fprintf(out, "%s\t", ResultHeaderName(result.names()[p]).c_str()) >= 0;
  }
  ok = ok && std::fprintf(out, "%s\t", "REL_Dis") >= 0;
  for (int32_t p = 0; p < properties && ok; ++p) {
    ok = std::fprintf(out, "REL_%s\t", ResultHeaderName(result.names()[p]).c_str()) >= 0;
  }
  const std::vector<int32_t> ownPairs = OwnPairColumns(result);
  for (size_t c = 0; c < ownPairs.size() && ok; ++c) {
    ok = std::fprintf(out, "N_%s\t", ResultHeaderName(result.names()[ownPairs[c]]).c_str()) >= 0;
  }
  ok = ok && std::fputs("\n", out) >= 0;

  // Ordered pairs; with fewer than two points there is no pair and the
  // relative density is written as 0.
  const int64_t n = result.points();
  const double orderedPairs = static_cast<double>(n * (n - 1));
  const int decimals = LagDecimals(result.rule().interval);
  for (int32_t k = 0; k < result.classes() && ok; ++k) {
    const int64_t count = result.Count(k);
    const double lag = k * result.rule().interval;
    ok = std::fprintf(out, "%6.*f\t%" PRId64 "\t", decimals, lag, count) >= 0;
    for (int32_t p = 0; p < properties && ok; ++p) {
      ok = std::fprintf(out, "%6.8f\t", Semivariance(result, k, p)) >= 0;
    }
    const double density =
        orderedPairs != 0 ? static_cast<double>(count) / orderedPairs : 0.0;
    ok = ok && std::fprintf(out, "%6.8f\t", density) >= 0;
    for (int32_t p = 0; p < properties && ok; ++p) {
      const double variance = result.variances()[p];
      const double relative = result.ValuePairs(k, p) != 0 && variance != 0.0
                                  ? Semivariance(result, k, p) / variance
                                  : 0.0;
      ok = std::fprintf(out, "%6.8f\t", relative) >= 0;
    }
    for (size_t c = 0; c < ownPairs.size() && ok; ++c) {
      ok = std::fprintf(out, "%" PRId64 "\t", result.ValuePairs(k, ownPairs[c])) >= 0;
    }
    ok = ok && std::fputs("\n", out) >= 0;
  }
  return ok;
}

std::string ResultFileText(const Semivariogram& result) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) throw std::bad_alloc();
  const bool ok = WriteResultFile(out, result);
  std::fclose(out);
  std::string text(buffer != nullptr ? buffer : "", size);
  std::free(buffer);
  if (!ok) throw std::bad_alloc();
  return text;
}
