/*
 * Scales a fixed one-dimensional rule to both sides of the block and pairs every offset across
 * with every offset up.
 */
#include "analysis/kriging/BlockPoints.h"

namespace {

constexpr double kOffsets[4] = {-0.4305681558, -0.1699905218, 0.1699905218, 0.4305681558};
constexpr double kWeights[4] = {0.1739274226, 0.3260725774, 0.3260725774, 0.1739274226};

}  // namespace

std::vector<BlockPoint> BlockPoints(double width, double height) {
  // With just one side 0, 16 points still come back, in coincident fours.
  if (width == 0 && height == 0) return {BlockPoint{}};
  std::vector<BlockPoint> points;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      points.push_back({kOffsets[i] * width, kOffsets[j] * height, kWeights[i] * kWeights[j]});
    }
  }
  return points;
}
