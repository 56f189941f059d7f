#include "analysis/kernel/PairClasses.h"

#include <cmath>

#include "analysis/kernel/VectorClones.h"

namespace {

// Branch-free so that it vectorises: a pair's class is converted to an
// integer only once it is known to lie in 0 .. K + noClassMask. Cloned for
// several vector units within this file only, as some compilers do not make
// a cloned function callable from other files.
DALK_VECTOR_CLONES("avx512f", "avx2", "sse4.1", "default")
void ClassifyPairsCloned(double xi, double yi, const double* x, const double* y, int32_t count,
                         const LagRule& rule, int32_t noClassMask, int32_t* classes) {
  const double interval = rule.interval;
  const double halfBand = rule.halfBand;
  const double maxDistance = rule.maxDistance;
  const int32_t firstNone = rule.classes;
  for (int32_t t = 0; t < count; ++t) {
    const double none = firstNone + (t & noClassMask);
    const double dy = yi - y[t];
    const double dx = xi - x[t];
    const double d = std::sqrt(dy * dy + dx * dx);
    classes[t] = static_cast<int32_t>(LagClassOf(d, interval, halfBand, maxDistance, none));
  }
}

}  // namespace

void ClassifyPairs(double xi, double yi, const double* x, const double* y, int32_t count,
                   const LagRule& rule, int32_t noClassMask, int32_t* classes) {
  ClassifyPairsCloned(xi, yi, x, y, count, rule, noClassMask, classes);
}
