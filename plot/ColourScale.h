// A perceptually uniform colour scale (viridis: dark blue through green to
// yellow), for values shown as colours: equal steps of the value look like
// equal steps of colour, and the scale reads in grey too.
#pragma once

#include <cstdint>

struct Rgb {
  uint8_t red, green, blue;
};

// The colour of `share` (0 to 1; clamped, NaN as 0) on the scale.
Rgb ScaleColour(double share);
