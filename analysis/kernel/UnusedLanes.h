// Values without the lanes that no point uses. With fewer properties than a
// group has lanes, the last lanes of every point hold 0; dropped, they leave
// fewer bytes to read per partner where partners are read from all over
// the values.
#pragma once

#include <cstdint>

// Where the last lanes of the `count` points' values (one group of
// kLanesPerGroup lanes each, none missing) are 0 or -0 in every point,
// drops them in place: each point then keeps its first `kept` lanes, one
// point after the other. Returns `kept` (1 .. kLanesPerGroup - 1), or 0
// when no lane is dropped and the values are as they were. The array keeps
// its size, so a whole group can still be read from the last point on.
int32_t DropUnusedLanes(double* values, int32_t count);
