// The points that stand for a block in block kriging: 4 x 4 Gauss points at
// offsets +-0.4305681558 and +-0.1699905218 of the block's sides from its
// centre, each weighted by the product of its two one-dimensional weights
// (0.1739274226 for the outer offsets, 0.3260725774 for the inner ones), so
// the weights add up to 1. This is gstat's discretisation of a rectangular
// block.
#pragma once

#include <vector>

struct BlockPoint {
  double dx = 0;  // offset from the block's centre, metres
  double dy = 0;
  double weight = 1;
};

// The 16 points of a width x height block, rows from the bottom, left to
// right; for a point (width and height 0) the one point at the centre with
// weight 1.
std::vector<BlockPoint> BlockPoints(double width, double height);
