/*
 * Derives the bounds of the map's square grid from cell width and half extent, and words the
 * refusal of a grid too large.
 */
#include "analysis/map/MapLayout.h"

#include <cmath>
#include <cstdio>

MapLayout::MapLayout(double width, double halfExtent)
    : cellsPerAxis_(static_cast<int32_t>(MapCellsPerAxis(width, halfExtent))),
      width_(width),
      halfExtent_(halfExtent) {
  // The order matters: right_ and bottom_ are built from left_ and top_.
  left_ = -halfExtent - width / 2;
  top_ = -halfExtent + (cellsPerAxis_ - 0.5) * width;
  right_ = left_ + cellsPerAxis_ * width;
  bottom_ = top_ - cellsPerAxis_ * width;
}

double MapCellsPerAxis(double width, double halfExtent) {
  // Written as a negation so that a NaN width is caught too.
  if (!(width > 0)) return std::nan("");
  return std::floor(2 * halfExtent / width) + 1;
}

std::string MapTooLargeMessage(double cellsPerAxis) {
  char text[400];
  std::snprintf(text, sizeof text,
                "The semivariogram map would have %.0f x %.0f cells, more than the %d x %d a map "
                "may have. Enlarge the interval: the map has one cell per interval across twice "
                "the maximum distance.",
                cellsPerAxis, cellsPerAxis, kMaxMapCellsPerAxis, kMaxMapCellsPerAxis);
  return text;
}
