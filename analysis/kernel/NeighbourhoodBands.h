// Where the points of a grid cell's neighbourhood lie in cell order: up to
// three bands, each a row of up to three cells and contiguous in cell order.
// A point's offset in the neighbourhood counts through the bands one after
// the other.
#pragma once

#include <climits>
#include <cstdint>

struct NeighbourhoodBands {
  // The offsets of the second and third band's first points; INT32_MAX for
  // a band that is not there.
  int32_t second = INT32_MAX;
  int32_t third = INT32_MAX;
  // Per band: its position in cell order less its offset.
  int32_t shift[3] = {0, 0, 0};
  int32_t points = 0;  // in all bands

  int BandAt(int32_t offset) const { return (offset >= second) + (offset >= third); }
  int32_t PositionAt(int32_t offset) const { return offset + shift[BandAt(offset)]; }
  int32_t OffsetOf(int32_t position, int band) const { return position - shift[band]; }
};
