/*
 * Computes the default lag parameters and ties the fields together again after an edit. Every
 * product goes through StepsTimesInterval, so the same steps and interval give the same maximum
 * distance whichever function ran.
 */
#include "analysis/input/LagParameters.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t kDefaultSteps = 10;

// steps x interval in double precision, rounded to float.
float StepsTimesInterval(int32_t steps, float interval) {
  return static_cast<float>(static_cast<double>(steps) * static_cast<double>(interval));
}

}  // namespace

LagParameters DefaultLagParameters(double halfDiagonal) {
  LagParameters p;
  p.steps = kDefaultSteps;
  p.interval = static_cast<float>(std::ceil(halfDiagonal / kDefaultSteps));
  p.bandWidth = p.interval;
  p.maxDistance = StepsTimesInterval(p.steps, p.interval);
  return p;
}

void ApplyIntervalRule(LagParameters& p) {
  p.bandWidth = p.interval;
  p.maxDistance = StepsTimesInterval(p.steps, p.interval);
}

bool ApplyMaxDistanceRule(LagParameters& p) {
  if (p.steps == 0 || p.interval == 0) return false;
  const double steps =
      std::ceil(static_cast<double>(p.maxDistance) / static_cast<double>(p.interval));
  // Written so that NaN fails too.
  if (!(steps >= 0 && steps <= INT32_MAX)) return false;
  // The check above keeps this cast defined. A maximum distance of 1000 with an interval of 124
  // gives 8.06, so 9 steps and a maximum of 1116. A maximum of 0 stores 0 steps, and the rule then
  // refuses until steps is set again.
  p.steps = static_cast<int32_t>(steps);
  p.maxDistance = StepsTimesInterval(p.steps, p.interval);
  return true;
}

bool ApplyStepsRule(LagParameters& p) {
  if (p.steps == 0) return false;
  p.maxDistance = StepsTimesInterval(p.steps, p.interval);
  return true;
}
