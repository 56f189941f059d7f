/*
 * Finds the two anchors around a share and blends their channels: 0.3 gives position 2.4, so red
 * is 59 + (44 - 59) * 0.4 = 53.
 */
#include "plot/ColourScale.h"

#include <cmath>

namespace {

// Viridis at nine evenly spaced points; between them the colour is
// interpolated linearly.
constexpr Rgb kAnchors[] = {{68, 1, 84},    {71, 44, 122},  {59, 81, 139},
                            {44, 113, 142}, {33, 144, 141}, {39, 173, 129},
                            {92, 200, 99},  {170, 220, 50}, {253, 231, 37}};
constexpr int kSteps = sizeof kAnchors / sizeof kAnchors[0] - 1;

uint8_t Between(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

Rgb ScaleColour(double share) {
  // The negated test catches NaN too.
  if (!(share > 0)) share = 0;
  if (share > 1) share = 1;
  const double at = share * kSteps;
  // A share of 1 stays in the last segment with t = 1, since step + 1 must be an anchor.
  const int step = at >= kSteps ? kSteps - 1 : static_cast<int>(at);
  const double t = at - step;
  const Rgb& a = kAnchors[step];
  const Rgb& b = kAnchors[step + 1];
  return {Between(a.red, b.red, t), Between(a.green, b.green, t), Between(a.blue, b.blue, t)};
}
