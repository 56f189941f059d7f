/*
 * Classes the pairs of one point with a run of others by taking each planar distance through
 * LagClassOf. Two loop bodies do the same arithmetic and differ only in the width of the result
 * and in how they mark a pair without class. The functions at the end forward to the loops that
 * DALK_UNIT_LOOPS names, and nothing is kept between calls.
 */
#include "analysis/kernel/PairClasses.h"

#include <cmath>

#include "analysis/kernel/VectorUnits.h"

namespace {

// Branch-free so that it vectorises: a pair's class is converted to an
// integer only once it is known to lie in 0 .. K + noClassMask.
__attribute__((always_inline)) inline void ClassifyPairsLoopBody(double xi, double yi,
                                                                 const double* x, const double* y,
                                                                 int32_t count, const LagRule& rule,
                                                                 int32_t noClassMask,
                                                                 int32_t* classes) {
  const double interval = rule.interval;
  const double halfBand = rule.halfBand;
  const double maxDistance = rule.maxDistance;
  const int32_t firstNone = rule.classes;
  for (int32_t t = 0; t < count; ++t) {
    // With K = 10 and a mask of 3, t = 5 gives 10 + (5 & 3) = 11; a mask of 0 gives K for every
    // such pair.
    const double none = firstNone + (t & noClassMask);
    const double dy = yi - y[t];
    const double dx = xi - x[t];
    const double d = std::sqrt(dy * dy + dx * dx);
    // With interval 10 and half band 3, d = 12 has c = 2: 20 - 12 = 8 misses the upper band, 12 -
    // 10 = 2 is within the lower, so the class is 1. A NaN distance fails every comparison and
    // yields `none`, so the cast stays defined.
    classes[t] = static_cast<int32_t>(LagClassOf(d, interval, halfBand, maxDistance, none));
  }
}

DALK_UNIT_LOOPS(kAvx512, void, ClassifyPairsLoop,
                (double xi, double yi, const double* x, const double* y, int32_t count,
                 const LagRule& rule, int32_t noClassMask, int32_t* classes),
                (xi, yi, x, y, count, rule, noClassMask, classes))

// The same classes as bytes: the class, or kNoClassByte.
__attribute__((always_inline)) inline void ClassBytesLoopBody(double xi, double yi, const double* x,
                                                              const double* y, int32_t count,
                                                              const LagRule& rule, uint8_t* bytes) {
  // Held in locals because a store through a byte pointer may alias the rule.
  const double interval = rule.interval;
  const double halfBand = rule.halfBand;
  const double maxDistance = rule.maxDistance;
  const double none = kNoClassByte;
  for (int32_t t = 0; t < count; ++t) {
    const double dy = yi - y[t];
    const double dx = xi - x[t];
    const double d = std::sqrt(dy * dy + dx * dx);
    // Class 255 would read as no class and 256 would wrap to 0, hence the limit on K.
    bytes[t] = static_cast<uint8_t>(
        static_cast<int32_t>(LagClassOf(d, interval, halfBand, maxDistance, none)));
  }
}

DALK_UNIT_LOOPS(kAvx512, void, ClassBytesLoop,
                (double xi, double yi, const double* x, const double* y, int32_t count,
                 const LagRule& rule, uint8_t* bytes),
                (xi, yi, x, y, count, rule, bytes))

}  // namespace

void ClassifyPairs(double xi, double yi, const double* x, const double* y, int32_t count,
                   const LagRule& rule, int32_t noClassMask, int32_t* classes) {
  ClassifyPairsLoop(xi, yi, x, y, count, rule, noClassMask, classes);
}

void ClassifyPairBytes(double xi, double yi, const double* x, const double* y, int32_t count,
                       const LagRule& rule, uint8_t* bytes) {
  ClassBytesLoop(xi, yi, x, y, count, rule, bytes);
}
